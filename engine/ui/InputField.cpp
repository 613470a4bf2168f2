/*
 * Holds the edited string of a text box and mirrors it into a text and a placeholder component.
 * New text passes through Filter, is stored, shown by Refresh and only then announced, so
 * listeners find the display already updated. AppendText and Backspace act only between activation
 * and deactivation.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts
// as 1.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::string InputField::Filter(const std::string& current, const std::string& added) const {
    std::string out = current;
    for (size_t i = 0; i < added.size();) {
        unsigned char c = static_cast<unsigned char>(added[i]);
        // Sequence length from the lead byte: 0xC3 >> 5 is 6, so 2 bytes. A stray byte counts as
        // 1, which keeps the loop advancing.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        std::string ch = added.substr(i, len);
        i += len;
        if (characterLimit > 0 && int(CodePoints(out)) >= characterLimit) break;
        if (contentType == ContentType::IntegerNumber || contentType == ContentType::DecimalNumber) {
            if (ch.size() != 1) continue;
            char k = ch[0];
            bool digit = k >= '0' && k <= '9';
            // Tested against the current text plus what was accepted so far, so only a leading
            // minus passes: "-1-2" becomes "-12".
            bool minus = k == '-' && out.empty();
            bool point = contentType == ContentType::DecimalNumber && k == '.' && out.find('.') == std::string::npos;
            if (!digit && !minus && !point) continue;
        } else if (ch == "\n" || ch == "\r") {
            continue;
        }
        out += ch;
    }
    return out;
}

void InputField::SetText(const std::string& text) {
    std::string filtered = Filter("", text);
    if (filtered == _text) return;
    _text = filtered;
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    _text = Filter("", text);
    Refresh();
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    _focused = true;
    EventSystem::Of(GetScene()).SetSelectedGameObject(&gameObject());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the selection changes, so if that change calls back into this method the
    // guard returns and onEndEdit is not run twice.
    _focused = false;
    if (auto* es = EventSystem::Find(GetScene()))
        if (es->CurrentSelected() == &gameObject()) es->SetSelectedGameObject(nullptr);
    Refresh();
    onEndEdit.Invoke(_text);
}

void InputField::AppendText(const std::string& utf8) {
    if (!_focused) return;
    std::string next = Filter(_text, utf8);
    if (next == _text) return;
    _text = next;
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::Backspace() {
    if (!_focused || _text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so the whole last character is erased
    // and no partial sequence is left.
    size_t i = _text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80) --i;
    _text.erase(i);
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (_focused) DeactivateInputField();
}

void InputField::Refresh() {
    // The caret bar is added only to the displayed string, so GetText and the events do not carry
    // it.
    if (Text* t = _textComponent.Get()) t->SetText(_focused ? _text + "|" : _text);
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty() && !_focused);
}

}  // namespace engine::ui
