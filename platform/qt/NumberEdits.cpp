#include "NumberEdits.h"

#include <QLineEdit>

#include <string>

#include "platform/core/DataExchange.h"
#include "platform/core/MessageSink.h"

NumberEdits::NumberEdits(QObject* parent) : QObject(parent) {}

void NumberEdits::AddFloat(QLineEdit* edit, float& value) { Add({edit, &value, nullptr, std::nullopt, std::nullopt}); }

void NumberEdits::AddFloat(QLineEdit* edit, float& value, float lower, float upper) {
    Add({edit, &value, nullptr, std::make_pair(lower, upper), std::nullopt});
}

void NumberEdits::AddInt(QLineEdit* edit, int32_t& value) {
    Add({edit, nullptr, &value, std::nullopt, std::nullopt});
}

void NumberEdits::AddInt(QLineEdit* edit, int32_t& value, int32_t lower, int32_t upper) {
    Add({edit, nullptr, &value, std::nullopt, std::make_pair(lower, upper)});
}

void NumberEdits::Add(Binding binding) {
    m_bindings.push_back(binding);
    connect(binding.edit, &QLineEdit::textChanged, this, [this, binding] { OnTextChanged(binding); });
}

bool NumberEdits::Read(const Binding& b) {
    const std::string text = b.edit->text().toStdString();
    return b.floatValue ? ReadNumber(text, *b.floatValue) : ReadNumber(text, *b.intValue);
}

void NumberEdits::OnTextChanged(const Binding& b) {
    if (m_bWriting || !m_bReadOnChange) return;
    Read(b);
    if (m_onChange) m_onChange(b.edit);
}

void NumberEdits::Write() {
    for (const Binding& b : m_bindings) Write(b.edit);
}

void NumberEdits::Write(QLineEdit* edit) {
    for (const Binding& b : m_bindings) {
        if (b.edit != edit) continue;
        const QString text = QString::fromStdString(b.floatValue ? NumberText(*b.floatValue) : NumberText(*b.intValue));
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
    float& floatTarget = read && b.floatValue ? *b.floatValue : floatValue;
    int32_t& intTarget = read && b.intValue ? *b.intValue : intValue;
    const std::string text = b.edit->text().toStdString();
    if (b.floatValue) {
        if (b.floatRange) return ExchangeFloat(text, floatTarget, b.floatRange->first, b.floatRange->second);
        return ReadNumber(text, floatTarget) ? std::string() : NotANumberMessage<float>();
    }
    if (b.intRange) return ExchangeInt(text, intTarget, b.intRange->first, b.intRange->second);
    return ReadNumber(text, intTarget) ? std::string() : NotANumberMessage<int32_t>();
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
