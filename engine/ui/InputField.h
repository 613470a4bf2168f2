#pragma once
// An editable text box. A tap focuses it; typed text is filtered by the content type (integer:
// digits and one leading minus) and the character limit. onValueChanged runs on each change,
// onEndEdit when editing ends (enter, focus elsewhere).
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable, public IPointerClickHandler {
public:
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none

    const std::string& GetText() const { return _text; }
    // Filtered like typed text; notifies when it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    void SetTextComponent(Text* text);
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Keyboard input while focused.
    void AppendText(const std::string& utf8);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;

    // Keeps the characters the content type allows, at the limit.
    std::string Filter(const std::string& current, const std::string& added) const;

private:
    void Refresh();
    std::string _text;
    bool _focused = false;
    Handle<Text> _textComponent;
    Handle<Graphic> _placeholder;
};

}  // namespace engine::ui
