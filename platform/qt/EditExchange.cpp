/*
 * Keeps a list of edits, each with three small functions that hold the bound value by reference:
 * one takes the text into it, one compares, one formats it. Load and Save walk that list in
 * binding order. The bound values must therefore outlive this object's use, while an edit may be
 * deleted earlier, since its QPointer then turns null and the binding is passed over.
 */
#include "EditExchange.h"

#include <QLineEdit>

#include "platform/core/DataExchange.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

void EditExchange::BindFloat(QLineEdit* edit, float& value, float minimum, float maximum) {
    m_bindings.push_back({edit,
                          [&value, minimum, maximum](const std::string& text) {
                              return ExchangeFloat(text, value, minimum, maximum);
                          },
                          [&value](const std::string& text) {
                              float shown = 0.0f;
                              // Numbers are compared, not spellings, so an edit showing "2.50" for
                              // 2.5 keeps its text.
                              return ParseFloat(text, shown) && shown == value;
                          },
                          [&value] { return FormatFloat(value); }});
}

void EditExchange::BindInt(QLineEdit* edit, int32_t& value, int32_t minimum, int32_t maximum) {
    m_bindings.push_back({edit,
                          [&value, minimum, maximum](const std::string& text) {
                              return ExchangeInt(text, value, minimum, maximum);
                          },
                          [&value](const std::string& text) {
                              int32_t shown = 0;
                              return ParseInt(text, shown) && shown == value;
                          },
                          [&value] { return std::to_string(value); }});
}

void EditExchange::Load() {
    m_bLoading = true;
    for (const Binding& b : m_bindings)
        if (b.edit && !b.reads(b.edit->text().toStdString())) b.edit->setText(QString::fromStdString(b.text()));
    m_bLoading = false;
}

bool EditExchange::Save() {
    for (const Binding& b : m_bindings) {
        if (!b.edit) continue;
        const std::string message = b.read(b.edit->text().toStdString());
        if (message.empty()) continue;
        ShowMessage(message);
        b.edit->setFocus();
        b.edit->selectAll();
        // Values bound earlier may already have changed when a later edit fails.
        return false;
    }
    return true;
}
