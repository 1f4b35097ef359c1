/*
 * Keeps a dialog's links between edits and members, and walks them in the order added to show,
 * check or read values. The Add functions build a link and hand it to Link, which stores and
 * connects it. Validate and IsValid share FirstRefused, differing in whether plain edits' numbers
 * are stored.
 */
#include "NumberEdits.h"

#include <QEvent>

void LinkedValueBase::SetEnabled(bool enabled) {
    m_pEdit->setEnabled(enabled);
    // A plain edit has neither slider nor spin, so both pointers can be null.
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

LinkedValue<int32_t>& NumberEdits::AddInt(QLineEdit* edit, int32_t& value, int32_t lower, int32_t upper) {
    return Link(std::make_unique<LinkedValue<int32_t>>(*this, value, edit, std::make_pair(lower, upper)));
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

bool NumberEdits::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends this event to a child also when its parent is disabled, and after the state has
    // changed, so isEnabled() already gives the new state.
    if (event->type() == QEvent::EnabledChange)
        for (const auto& link : m_links)
            if (link->Edit() == watched && !link->Edit()->isEnabled()) link->TakeBackRefusedText();
    return QObject::eventFilter(watched, event);
}

// The user cannot reach a disabled edit to correct it, so it is refused
// nothing; its text is read only when OK would take it.
QLineEdit* NumberEdits::FirstRefused(std::string& message, bool read) const {
    for (const auto& link : m_links) {
        // Asks with false so that a refused text in a disabled edit never reaches its member.
        if (!link->Edit()->isEnabled() && !link->Refusal(false).empty()) continue;
        // With read set, a plain edit's number is stored even when its range refuses it: 50 typed
        // for a range of 1 to 10 leaves 50 in the member and returns the message.
        message = link->Refusal(read);
        if (!message.empty()) return link->Edit();
    }
    // These run only once every link has passed, so during Validate they can rely on the plain
    // edits' members being up to date.
    for (const auto& [edit, refusal] : m_checks) {
        if (!edit->isEnabled()) continue;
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
