#pragma once
// The addresses of the maker's web site and service mail, as the Help menu
// and the about box open them. The addresses themselves are settings of the
// build (those of the report headers).

#include <string>

namespace maker_links {

// The web address as the about box shows it.
std::string WebAddress();
// A page of the web site: "https://" and the address, then path ("" for the
// home page, "/information" for the tutorial). An address that names its
// own scheme keeps it.
std::string WebPage(const std::string& path = std::string());
std::string MailAddress();
// "mailto:" and the mail address.
std::string MailLink();

}  // namespace maker_links
