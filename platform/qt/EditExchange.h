#pragma once
// Edits bound to a dialog's value members for the framework's data exchange.
//
// Load writes every value into its edit; an edit whose text already reads the
// value is left alone, so the write raises no change notification. Save reads
// the edits in binding order, each checked against its range (see
// platform/core/DataExchange.h); at the first failure the message is shown,
// that edit gets the focus with its text selected, the edits after it are not
// read, and Save answers false.

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;

class EditExchange {
public:
    void BindFloat(QLineEdit* edit, float& value, float minimum, float maximum);
    void BindInt(QLineEdit* edit, int32_t& value, int32_t minimum, int32_t maximum);

    void Load();
    bool Save();
    // True while Load writes the edits: their change handlers then do nothing.
    bool IsLoading() const { return m_bLoading; }

private:
    struct Binding {
        QPointer<QLineEdit> edit;
        std::function<std::string(const std::string& text)> read;  // the message, empty when taken
        std::function<bool(const std::string& text)> reads;         // the text already reads the value
        std::function<std::string()> text;                          // the value as the edit shows it
    };
    std::vector<Binding> m_bindings;
    bool m_bLoading = false;
};
