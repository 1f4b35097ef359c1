#pragma once
// Edits of a dialog bound to its number members, as the dialog framework's
// data exchange binds them. Every change of an edit's text reads it into its
// member; a text that is no number leaves the member as it was and is
// reported only when OK checks the edits. Writing shows the members in the
// edits (floats with up to six significant digits) and leaves an edit whose
// text already reads its value untouched, so that writing raises no change of
// its own. A range is checked when OK checks the edits, with the
// framework's messages of platform/core/DataExchange.h.

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

class NumberEdits : public QObject {
    Q_OBJECT
public:
    explicit NumberEdits(QObject* parent = nullptr);

    // The edits in exchange order. A range is checked by Validate only.
    void AddFloat(QLineEdit* edit, float& value);
    void AddFloat(QLineEdit* edit, float& value, float lower, float upper);
    void AddInt(QLineEdit* edit, int32_t& value);
    void AddInt(QLineEdit* edit, int32_t& value, int32_t lower, int32_t upper);

    // The edits are read only by Validate, not at every change of their text.
    void ReadAtOKOnly() { m_bReadOnChange = false; }

    // Runs after an edit's text was read into its member (not while writing).
    void SetChangeHandler(std::function<void(QLineEdit*)> handler) { m_onChange = std::move(handler); }

    void Write();
    void Write(QLineEdit* edit);
    // Reads every edit in exchange order; at the first whose text is no number
    // or whose value lies outside its range it shows the framework's message
    // ("Enter a number.", "Enter an integer.", "Enter a number between %1 and
    // %2.", "Enter an integer between %1 and %2."), gives that edit the focus with its text selected, reads no later
    // edit and answers false.
    bool Validate();
    // Whether Validate would pass; reads and shows nothing.
    bool IsValid() const;

private:
    struct Binding {
        QLineEdit* edit;
        float* floatValue;
        int32_t* intValue;
        std::optional<std::pair<float, float>> floatRange;
        std::optional<std::pair<int32_t, int32_t>> intRange;
    };
    void Add(Binding binding);
    // True when the text was a number (the member then holds it).
    static bool Read(const Binding& b);
    // The framework's message for the edit's text, empty when it is good.
    static std::string Check(const Binding& b, bool read);
    void OnTextChanged(const Binding& b);

    std::vector<Binding> m_bindings;
    std::function<void(QLineEdit*)> m_onChange;
    bool m_bWriting = false;
    bool m_bReadOnChange = true;
};
