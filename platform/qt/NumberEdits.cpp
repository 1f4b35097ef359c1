#include "NumberEdits.h"

#include <QLineEdit>

#include <string>

#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

NumberEdits::NumberEdits(QObject* parent) : QObject(parent) {}

void NumberEdits::AddFloat(QLineEdit* edit, float& value) { Add({edit, &value, nullptr, std::nullopt}); }

void NumberEdits::AddFloat(QLineEdit* edit, float& value, float lower, float upper) {
    Add({edit, &value, nullptr, std::make_pair(lower, upper)});
}

void NumberEdits::AddInt(QLineEdit* edit, int32_t& value) { Add({edit, nullptr, &value, std::nullopt}); }

void NumberEdits::Add(Binding binding) {
    m_bindings.push_back(binding);
    connect(binding.edit, &QLineEdit::textChanged, this, [this, binding] { OnTextChanged(binding); });
}

bool NumberEdits::Read(const Binding& b) {
    const std::string text = b.edit->text().toStdString();
    return b.floatValue ? ParseFloat(text, *b.floatValue) : ParseInt(text, *b.intValue);
}

void NumberEdits::OnTextChanged(const Binding& b) {
    if (m_bWriting) return;
    Read(b);
    if (m_onChange) m_onChange(b.edit);
}

void NumberEdits::Write() {
    for (const Binding& b : m_bindings) Write(b.edit);
}

void NumberEdits::Write(QLineEdit* edit) {
    for (const Binding& b : m_bindings) {
        if (b.edit != edit) continue;
        const QString text = QString::fromStdString(b.floatValue ? FormatFloat(*b.floatValue)
                                                                 : std::to_string(*b.intValue));
        if (edit->text() == text) return;
        m_bWriting = true;
        edit->setText(text);
        m_bWriting = false;
        return;
    }
}

std::string NumberEdits::Check(const Binding& b, bool read) {
    float floatValue = 0.0f;
    int32_t intValue = 0;
    Binding target = b;
    if (!read) {
        target.floatValue = b.floatValue ? &floatValue : nullptr;
        target.intValue = b.intValue ? &intValue : nullptr;
    }
    if (!Read(target)) return b.floatValue ? "Enter a number." : "Enter an integer.";
    if (b.range && !(*target.floatValue >= b.range->first && *target.floatValue <= b.range->second))
        return "Enter a number between " + FormatFloat(b.range->first) + " and " + FormatFloat(b.range->second) +
               ".";
    return {};
}

bool NumberEdits::Validate() {
    for (const Binding& b : m_bindings) {
        const std::string message = Check(b, true);
        if (message.empty()) continue;
        ShowMessage(message);
        b.edit->setFocus();
        b.edit->selectAll();
        return false;
    }
    return true;
}

bool NumberEdits::IsValid() const {
    for (const Binding& b : m_bindings)
        if (!Check(b, false).empty()) return false;
    return true;
}
