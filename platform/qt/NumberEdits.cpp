#include "NumberEdits.h"

void LinkedValueBase::SetEnabled(bool enabled) {
    m_pEdit->setEnabled(enabled);
    if (m_pSlider) m_pSlider->setEnabled(enabled);
    if (m_pSpin) m_pSpin->setEnabled(enabled);
}

NumberEdits::NumberEdits(QObject* parent) : QObject(parent) {}

NumberEdits::~NumberEdits() = default;

void NumberEdits::AddFloat(QLineEdit* edit, float& value) {
    Link(std::make_unique<LinkedValue<float>>(*this, value, edit, std::nullopt));
}

void NumberEdits::AddFloat(QLineEdit* edit, float& value, float lower, float upper) {
    Link(std::make_unique<LinkedValue<float>>(*this, value, edit, std::make_pair(lower, upper)));
}

void NumberEdits::AddInt(QLineEdit* edit, int32_t& value) {
    Link(std::make_unique<LinkedValue<int32_t>>(*this, value, edit, std::nullopt));
}

void NumberEdits::AddInt(QLineEdit* edit, int32_t& value, int32_t lower, int32_t upper) {
    Link(std::make_unique<LinkedValue<int32_t>>(*this, value, edit, std::make_pair(lower, upper)));
}

void NumberEdits::CheckAtOK(QLineEdit* edit, std::function<std::string()> refusal) {
    m_checks.emplace_back(edit, std::move(refusal));
}

void NumberEdits::Write() {
    for (const auto& link : m_links) link->ShowValue();
}

void NumberEdits::Write(QLineEdit* edit) {
    for (const auto& link : m_links)
        if (link->Edit() == edit) return link->ShowValue();
}

void NumberEdits::ShowPositions() {
    for (const auto& link : m_links) link->ShowPosition();
}

QLineEdit* NumberEdits::FirstRefused(std::string& message, bool read) const {
    for (const auto& link : m_links) {
        message = link->Refusal(read);
        if (!message.empty()) return link->Edit();
    }
    for (const auto& [edit, refusal] : m_checks) {
        message = refusal();
        if (!message.empty()) return edit;
    }
    return nullptr;
}

bool NumberEdits::Validate() {
    std::string message;
    QLineEdit* refused = FirstRefused(message, true);
    if (!refused) return true;
    ShowMessage(message);
    refused->setFocus();
    refused->selectAll();
    return false;
}

bool NumberEdits::IsValid() const {
    std::string message;
    return !FirstRefused(message, false);
}
