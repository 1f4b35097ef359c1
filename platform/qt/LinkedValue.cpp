/*
 * Carries out the calls that concern all controls of one link or all links of a dialog, taking the
 * links in the order they were added.
 */
#include "LinkedValue.h"

void LinkedValueBase::SetEnabled(bool enabled) {
    m_pEdit->setEnabled(enabled);
    if (m_pSlider) m_pSlider->setEnabled(enabled);
    if (m_pSpin) m_pSpin->setEnabled(enabled);
}

void ValueLinks::ShowValues() {
    for (const auto& link : m_links) link->ShowValue();
}

void ValueLinks::ShowPositions() {
    for (const auto& link : m_links) link->ShowPosition();
}

LinkedValueBase* ValueLinks::FirstRefused(std::string& message) const {
    for (const auto& link : m_links) {
        // Overwritten at each link, so it ends empty when the last one reads.
        message = link->Refusal();
        if (!message.empty()) return link.get();
    }
    return nullptr;
}
