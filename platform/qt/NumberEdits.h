#pragma once
// The edits of a dialog bound to its number members: one NumberEdits serves
// a dialog, one LinkedValue each of its values. The typed-number rules and
// messages are platform/core/DataExchange.h's.
//
// A plain edit (AddFloat, AddInt) is bound as the dialog framework's data
// exchange binds one: every change of its text reads it into its member; a
// text that is no number leaves the member as it was; the text and its range
// are checked only when OK checks the edits.
//
// A bounded value (Add, with its ValueLimits) is shown by an edit, a slider
// and perhaps a spin that follow one another:
// - typing: the text is read at every keystroke; a number beyond the bounds
//   is set to the bound and shown again; a text that is not a number leaves
//   the value (and the slider) as it was, without a message: OK reports it;
// - a click in the slider's channel, Page Up (towards the lower end) or Page
//   Down moves the value by its page step, held at the bounds; any other
//   slider move (arrows, drag, Home, End) makes the value the slider's
//   position;
// - a spin arrow moves it by one within the bounds.
// A move, and a typed value held at a bound, rewrites that value's own edit,
// slider and spin only: every other edit keeps its text, a text that is no
// number included, until OK checks it.
//
// Writing shows the members in the edits (floats with up to six significant
// digits) and leaves an edit whose text already reads its value untouched,
// so that writing raises no change of its own. An edit read while it still
// shows what was written, untyped, gives back the value written, not the
// number its rounded text reads as; an edit the user typed into is read as
// typed.
//
// A disabled edit cannot be corrected by the user: when an edit becomes
// disabled (by itself or with a control around it) and holds a text that OK
// would refuse, it shows its member's value again, or, when OK would refuse
// that value too (a plain edit's number typed beyond its range), the value
// last shown in it, which the member takes; its slider and spin follow. OK
// checks no disabled edit, and reads one only when its text is taken.

#include <QAbstractSlider>
#include <QLineEdit>
#include <QObject>
#include <QSlider>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "SpinButtons.h"
#include "platform/core/DataExchange.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ValueLimits.h"

class NumberEdits;
template <class T>
class LinkedValue;

class LinkedValueBase {
public:
    LinkedValueBase(NumberEdits& edits, QLineEdit* edit, QSlider* slider, SpinButtons* spin)
        : m_edits(edits), m_pEdit(edit), m_pSlider(slider), m_pSpin(spin) {}
    virtual ~LinkedValueBase() = default;
    LinkedValueBase(const LinkedValueBase&) = delete;
    LinkedValueBase& operator=(const LinkedValueBase&) = delete;

    virtual void ShowValue() = 0;
    virtual void ShowPosition() = 0;
    // What OK says of the edit's text; empty when it is taken, and then a
    // plain edit's number goes into its member if `read`.
    virtual std::string Refusal(bool read) const = 0;
    // A text that OK would refuse gives way to the member's value, or to the
    // value last shown when OK would refuse that too.
    virtual void TakeBackRefusedText() = 0;

    QLineEdit* Edit() const { return m_pEdit; }
    QSlider* Slider() const { return m_pSlider; }
    SpinButtons* Spin() const { return m_pSpin; }
    // The edit, the slider and the spin together.
    void SetEnabled(bool enabled);

protected:
    NumberEdits& m_edits;
    QLineEdit* m_pEdit;
    QSlider* m_pSlider;
    SpinButtons* m_pSpin;
};

class NumberEdits : public QObject {
    Q_OBJECT
public:
    explicit NumberEdits(QObject* parent = nullptr);
    ~NumberEdits() override;

    // Plain edits, in exchange order. A range is checked by Validate only.
    void AddFloat(QLineEdit* edit, float& value);
    void AddFloat(QLineEdit* edit, float& value, float lower, float upper);
    void AddInt(QLineEdit* edit, int32_t& value);
    LinkedValue<int32_t>& AddInt(QLineEdit* edit, int32_t& value, int32_t lower, int32_t upper);
    // A bounded value with its slider and perhaps its spin. The controls are
    // the dialog's; value is its member and must outlive them.
    template <class T>
    LinkedValue<T>& Add(T& value, ValueLimits<T> limits, QLineEdit* edit, QSlider* slider,
                        SpinButtons* spin = nullptr);
    // A check that OK makes after the edits' own, in the order added: what
    // it says of the edit, empty when it takes the text.
    void CheckAtOK(QLineEdit* edit, std::function<std::string()> refusal);

    // The plain edits are read only by Validate, not at every change of their text.
    void ReadAtOKOnly() { m_bReadOnChange = false; }

    // Runs after a control changed a value (after every change of a plain
    // edit's text), with the value's edit; not while writing.
    void SetChangeHandler(std::function<void(QLineEdit*)> handler) { m_onChange = std::move(handler); }

    // Every edit shows its value, or this edit alone.
    void Write();
    void Write(QLineEdit* edit);
    // Every slider stands at its value.
    void ShowPositions();

    // Checks every edit in order; at the first that is refused it shows what
    // OK says ("Enter a number.", "Enter an integer.", "Enter a number between
    // %1 and %2.", "Enter an integer between %1 and %2.", or the value's own
    // message), gives that edit the focus with its text selected, reads no
    // later edit and answers false.
    bool Validate();
    // Whether Validate would pass; reads and shows nothing.
    bool IsValid() const;

protected:
    // Watches the edits for being disabled.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the values ask of their set.
    template <class T>
    friend class LinkedValue;
    bool ReadsOnChange() const { return m_bReadOnChange; }
    void Changed(QLineEdit* edit) const {
        if (m_onChange) m_onChange(edit);
    }
    // True while the edits are being filled, whose changes are no typing.
    bool Writing() const { return m_bWriting; }
    void SetWriting(bool writing) { m_bWriting = writing; }

    template <class T>
    LinkedValue<T>& Link(std::unique_ptr<LinkedValue<T>> link);
    // The first edit refused, with what OK says; null when all are taken.
    QLineEdit* FirstRefused(std::string& message, bool read) const;

    std::vector<std::unique_ptr<LinkedValueBase>> m_links;
    std::vector<std::pair<QLineEdit*, std::function<std::string()>>> m_checks;
    std::function<void(QLineEdit*)> m_onChange;
    bool m_bWriting = false;
    bool m_bReadOnChange = true;
};

template <class T>
class LinkedValue : public LinkedValueBase {
public:
    // A plain edit, with the range that OK checks.
    LinkedValue(NumberEdits& edits, T& value, QLineEdit* edit, std::optional<std::pair<T, T>> range)
        : LinkedValueBase(edits, edit, nullptr, nullptr), m_value(value), m_okRange(range) {}
    // A bounded value.
    LinkedValue(NumberEdits& edits, T& value, ValueLimits<T> limits, QLineEdit* edit, QSlider* slider,
                SpinButtons* spin)
        : LinkedValueBase(edits, edit, slider, spin), m_value(value), m_limits(limits) {}

    // A typed value beyond the bounds brings this message (and the value stays
    // under its lower bound, so that OK refuses it with the same message); a
    // plain edit's number outside its range is refused at OK with it.
    void SetRangeMessage(std::string message) {
        m_rangeMessage = std::move(message);
        if (m_limits) m_limits->clampTypedBelow = false;
    }
    void SetLimits(ValueLimits<T> limits) { m_limits = limits; }
    const ValueLimits<T>& Limits() const { return *m_limits; }

    void ShowValue() override {
        m_lastShown = m_value;
        const QString text = QString::fromStdString(m_shown.Show(m_value));
        if (m_pEdit->text() == text) return;
        const bool writing = m_edits.Writing();
        m_edits.SetWriting(true);
        m_pEdit->setText(text);
        m_edits.SetWriting(writing);
    }

    void ShowPosition() override {
        if (m_pSlider) m_pSlider->setValue(ValueLimits<T>::Position(m_value));
    }

    std::string Refusal(bool read) const override {
        const std::string text = m_pEdit->text().toStdString();
        T typed{};
        if (!m_shown.Read(text, typed)) return NotANumberMessage<T>();
        // The range is checked on the number the edit shows, which the user
        // sees: a value written that rounds onto its bound passes, whole.
        T seen = typed;
        ReadNumber(text, seen);
        if (m_limits) {
            if (!m_rangeMessage.empty() && (seen < m_limits->lower || seen > m_limits->upper))
                return m_rangeMessage;
            return {};
        }
        // A plain edit's value outside its range is kept, as the framework keeps it.
        if (read) m_value = typed;
        if (!m_okRange) return {};
        if (!m_rangeMessage.empty())
            return seen >= m_okRange->first && seen <= m_okRange->second ? std::string() : m_rangeMessage;
        if constexpr (std::is_integral_v<T>)
            return IntRangeMessage(seen, m_okRange->first, m_okRange->second);
        else
            return FloatRangeMessage(seen, m_okRange->first, m_okRange->second);
    }

    // The member's own value when OK would take it, otherwise the value last shown.
    void TakeBackRefusedText() override {
        if (!m_lastShown || Refusal(false).empty()) return;
        const T before = m_value;
        const T shownBefore = *m_lastShown;
        ShowValue();
        if (!Refusal(false).empty()) {
            m_value = shownBefore;
            ShowValue();
        }
        ShowPosition();
        if (!(m_value == before)) m_edits.Changed(m_pEdit);
    }

    void Connect() {
        QObject::connect(m_pEdit, &QLineEdit::textChanged, &m_edits, [this] { OnTyped(); });
        if (m_pSlider)
            QObject::connect(m_pSlider, &QAbstractSlider::actionTriggered, &m_edits,
                             [this](int action) { OnSlider(action); });
        if (m_pSpin) QObject::connect(m_pSpin, &SpinButtons::Stepped, &m_edits, [this](bool up) { OnSpin(up); });
    }

private:
    void OnTyped() {
        if (m_edits.Writing()) return;
        m_shown.Typed();
        if (!m_limits) {
            if (!m_edits.ReadsOnChange()) return;
            ReadNumber(m_pEdit->text().toStdString(), m_value);
            m_edits.Changed(m_pEdit);
            return;
        }
        T typed{};
        if (!ReadNumber(m_pEdit->text().toStdString(), typed)) return;
        if (!m_rangeMessage.empty() && (typed < m_limits->lower || typed > m_limits->upper))
            ShowMessage(m_rangeMessage);
        m_value = m_limits->Typed(typed);
        if (m_value != typed) ShowValue();
        ShowPosition();
        m_edits.Changed(m_pEdit);
    }

    // Runs after the slider took the action's position and before it shows it,
    // so the position set here is the one it keeps.
    void OnSlider(int action) {
        if (m_edits.Writing()) return;
        if (action == QAbstractSlider::SliderPageStepSub)
            m_value = m_limits->PageTowardsLower(m_value);
        else if (action == QAbstractSlider::SliderPageStepAdd)
            m_value = m_limits->PageTowardsUpper(m_value);
        else
            m_value = static_cast<T>(m_pSlider->sliderPosition());
        m_pSlider->setSliderPosition(ValueLimits<T>::Position(m_value));
        ShowValue();
        m_edits.Changed(m_pEdit);
    }

    void OnSpin(bool up) {
        m_value = m_limits->Spin(m_value, up);
        ShowPosition();
        ShowValue();
        m_edits.Changed(m_pEdit);
    }

    T& m_value;
    // A bounded value's limits; none for a plain edit.
    std::optional<ValueLimits<T>> m_limits;
    // The range that OK checks of a plain edit.
    std::optional<std::pair<T, T>> m_okRange;
    std::string m_rangeMessage;
    ShownNumber<T> m_shown;
    // The value last shown in the edit; none before the first.
    std::optional<T> m_lastShown;
};

template <class T>
LinkedValue<T>& NumberEdits::Link(std::unique_ptr<LinkedValue<T>> link) {
    LinkedValue<T>& added = *link;
    m_links.push_back(std::move(link));
    added.Connect();
    added.Edit()->installEventFilter(this);
    return added;
}

template <class T>
LinkedValue<T>& NumberEdits::Add(T& value, ValueLimits<T> limits, QLineEdit* edit, QSlider* slider,
                                 SpinButtons* spin) {
    return Link(std::make_unique<LinkedValue<T>>(*this, value, limits, edit, slider, spin));
}
