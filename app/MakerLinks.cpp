/*
 * Turns the two address settings of the build into texts that can be shown or opened as links.
 */
#include "MakerLinks.h"

#include "ReportSettings.h"

namespace maker_links {

std::string WebAddress() { return report_settings::kMakerWebAddress; }

std::string WebPage(const std::string& path) {
    const std::string address = WebAddress();
    const bool hasScheme = address.find("://") != std::string::npos;
    // The path is appended as it is, so it must bring its own leading slash.
    return (hasScheme ? address : "https://" + address) + path;
}

std::string MailAddress() { return report_settings::kMakerMailAddress; }

std::string MailLink() { return "mailto:" + MailAddress(); }

}  // namespace maker_links
