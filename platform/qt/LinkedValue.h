#pragma once
// One value of a dialog shown by an edit, a slider and perhaps a spin that
// follow one another:
// - typing: the text is read at every keystroke; a number beyond the bounds
//   is set to the bound and shown again; a text that is not a number leaves
//   the value (and the slider) as it was, without a message: OK reports it;
// - a click in the slider's channel, Page Up (towards the lower end) or Page
//   Down moves the value by its page step, held at the bounds; any other
//   slider move (arrows, drag, Home, End) makes the value the slider's
//   position;
// - a spin arrow moves it by one within the bounds.
// After a slider or spin move every edit of the dialog shows its value again
// and every slider stands at its value's whole part.

#include <QAbstractSlider>
#include <QLineEdit>
#include <QSlider>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SpinButtons.h"
#include "platform/core/MessageSink.h"
#include "platform/core/DataExchange.h"
#include "platform/core/ValueLimits.h"

class ValueLinks;
template <class T>
class LinkedValue;

class LinkedValueBase {
public:
    LinkedValueBase(ValueLinks& links, QLineEdit* edit, QSlider* slider, SpinButtons* spin)
        : m_links(links), m_pEdit(edit), m_pSlider(slider), m_pSpin(spin) {}
    virtual ~LinkedValueBase() = default;
    LinkedValueBase(const LinkedValueBase&) = delete;
    LinkedValueBase& operator=(const LinkedValueBase&) = delete;

    virtual void ShowValue() = 0;
    virtual void ShowPosition() = 0;
    // What OK says when the edit's text is refused; empty when it reads.
    virtual std::string Refusal() const = 0;

    QLineEdit* Edit() const { return m_pEdit; }
    QSlider* Slider() const { return m_pSlider; }
    SpinButtons* Spin() const { return m_pSpin; }
    // The edit, the slider and the spin together.
    void SetEnabled(bool enabled);

protected:
    ValueLinks& m_links;
    QLineEdit* m_pEdit;
    QSlider* m_pSlider;
    SpinButtons* m_pSpin;
};

// The linked values of one dialog.
class ValueLinks {
public:
    // The controls are the dialog's; value is its member and must outlive them.
    template <class T>
    LinkedValue<T>& Add(T& value, ValueLimits<T> limits, QLineEdit* edit, QSlider* slider,
                        SpinButtons* spin = nullptr) {
        auto link = std::make_unique<LinkedValue<T>>(*this, value, limits, edit, slider, spin);
        LinkedValue<T>& added = *link;
        m_links.push_back(std::move(link));
        added.Connect();
        return added;
    }

    // Every edit shows its value; every slider stands at its value.
    void ShowValues();
    void ShowPositions();
    // The first value whose edit is refused, with what OK says; null when all read.
    LinkedValueBase* FirstRefused(std::string& message) const;

    // Runs after a control changed a value.
    void SetChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    void Changed() const {
        if (m_changed) m_changed();
    }
    // True while the edits are being filled, whose changes are no typing.
    bool Writing() const { return m_bWriting; }
    void SetWriting(bool writing) { m_bWriting = writing; }

private:
    std::vector<std::unique_ptr<LinkedValueBase>> m_links;
    std::function<void()> m_changed;
    bool m_bWriting = false;
};

template <class T>
class LinkedValue : public LinkedValueBase {
public:
    LinkedValue(ValueLinks& links, T& value, ValueLimits<T> limits, QLineEdit* edit, QSlider* slider, SpinButtons* spin)
        : LinkedValueBase(links, edit, slider, spin), m_value(value), m_limits(limits) {}

    // A typed value beyond the bounds brings this message (and the value stays
    // under its lower bound, so that OK refuses it with the same message).
    void SetRangeMessage(std::string message) {
        m_rangeMessage = std::move(message);
        m_limits.clampTypedBelow = false;
    }
    void SetLimits(ValueLimits<T> limits) { m_limits = limits; }
    const ValueLimits<T>& Limits() const { return m_limits; }

    void ShowValue() override {
        const QString text = QString::fromStdString(NumberText(m_value));
        if (m_pEdit->text() == text) return;
        const bool writing = m_links.Writing();
        m_links.SetWriting(true);
        m_pEdit->setText(text);
        m_links.SetWriting(writing);
    }

    void ShowPosition() override {
        if (m_pSlider) m_pSlider->setValue(ValueLimits<T>::Position(m_value));
    }

    std::string Refusal() const override {
        T typed{};
        if (!ReadNumber(m_pEdit->text().toStdString(), typed)) return NotANumberMessage<T>();
        if (!m_rangeMessage.empty() && (typed < m_limits.lower || typed > m_limits.upper)) return m_rangeMessage;
        return {};
    }

    void Connect() {
        QObject::connect(m_pEdit, &QLineEdit::textChanged, m_pEdit, [this] { OnTyped(); });
        if (m_pSlider)
            QObject::connect(m_pSlider, &QAbstractSlider::actionTriggered, m_pSlider,
                             [this](int action) { OnSlider(action); });
        if (m_pSpin) QObject::connect(m_pSpin, &SpinButtons::Stepped, m_pSpin, [this](bool up) { OnSpin(up); });
    }

private:
    void OnTyped() {
        if (m_links.Writing()) return;
        T typed{};
        if (!ReadNumber(m_pEdit->text().toStdString(), typed)) return;
        if (!m_rangeMessage.empty() && (typed < m_limits.lower || typed > m_limits.upper))
            ShowMessage(m_rangeMessage);
        m_value = m_limits.Typed(typed);
        if (m_value != typed) m_links.ShowValues();
        ShowPosition();
        m_links.Changed();
    }

    // Runs after the slider took the action's position and before it shows it,
    // so the position set here is the one it keeps.
    void OnSlider(int action) {
        if (m_links.Writing()) return;
        if (action == QAbstractSlider::SliderPageStepSub)
            m_value = m_limits.PageTowardsLower(m_value);
        else if (action == QAbstractSlider::SliderPageStepAdd)
            m_value = m_limits.PageTowardsUpper(m_value);
        else
            m_value = static_cast<T>(m_pSlider->sliderPosition());
        m_pSlider->setSliderPosition(ValueLimits<T>::Position(m_value));
        m_links.ShowValues();
        m_links.ShowPositions();
        m_links.Changed();
    }

    void OnSpin(bool up) {
        m_value = m_limits.Spin(m_value, up);
        ShowPosition();
        m_links.ShowValues();
        m_links.Changed();
    }

    T& m_value;
    ValueLimits<T> m_limits;
    std::string m_rangeMessage;
};
