/*
 * Writes received values into a label, as text or as a font size. TextBinding does the plain
 * writing and the fading bindings build on it: RichTextFadeBinding unwraps its special value, then
 * TextFadeBinding fades out, calls the plain write and fades back in. The font size binding stands
 * apart and picks a preset from its own list.
 */
#include "game/velagui/bindings/TextBindings.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/reflection/TextFormat.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/text/Label.h"

namespace Zelkova {

using namespace engine;

void TextBinding::Describe(TypeBuilder<TextBinding>& type) {
    type.Extends<PropertyBinding>()
        .Setting("format", &TextBinding::_format)
        .Setting("terminator", &TextBinding::_terminator)
        .Setting("truncateLength", &TextBinding::_truncateLength)
        .Setting("truncateSuffix", &TextBinding::_truncateSuffix);
}

void TextBinding::ReceiveValue(const Value& value) {
    if (auto* label = Find<Label>()) label->SetText(value.IsNone() ? "" : TextOf(value));
}

std::string TextBinding::TextOf(const Value& value) const {
    // The three characters may stand anywhere in the format. "{0:n0} XP" has them all and goes to
    // Format with the value as its one argument, while "n0" goes to FormatValue.
    const bool isWholeFormat = Text::Contains(_format, "{") && Text::Contains(_format, "}") &&
                               Text::Contains(_format, "0");
    std::string text =
        isWholeFormat ? Format(_format, std::vector(1, value)) : FormatValue(value, _format);

    if (!_terminator.empty()) {
        // A terminator may be authored as a backslash and a letter, so those pairs become a real
        // newline or tab before the search.
        const std::string terminator =
            Text::Replace(Text::Replace(_terminator, "\\n", "\n"), "\\t", "\t");
        // If the terminator does not occur, find gives npos and substr keeps the whole text.
        text = text.substr(0, text.find(terminator));
    }
    if (_truncateLength <= 0 || Text::Length(text) <= _truncateLength) return text;
    // A limit of 10 with the suffix "..." keeps 7 characters. The max stops the count from going
    // negative when the suffix is longer than the limit.
    return Text::Left(text, std::max(_truncateLength - Text::Length(_truncateSuffix), 0)) +
           _truncateSuffix;
}

void TextFadeBinding::Describe(TypeBuilder<TextFadeBinding>& type) {
    type.Extends<TextBinding>().Setting("_fadeAnimationTime", &TextFadeBinding::_fadeAnimationTime);
}

void TextFadeBinding::ReceiveValue(const Value& value) {
    // An object that is not showing gets its text at once, without a routine.
    if (!Object().IsActiveInHierarchy()) return TextBinding::ReceiveValue(value);
    if (value.IsText()) StartRoutine(Swap(value.ToText()));
}

// Takes the text by value because the routine outlives the call that started it. The label changes
// between the two fades, when the alpha is 0.
Routine TextFadeBinding::Swap(std::string text) {
    co_await Fade(1.0f, 0.0f);
    TextBinding::ReceiveValue(text);
    co_await Fade(0.0f, 1.0f);
}

Routine TextFadeBinding::Fade(float from, float to) {
    // With a time of 1 and frames of 0.25, a fade from 1 to 0 sets 0.75, 0.5 and 0.25, and the
    // line after the loop sets the exact end. A time of 0 skips the loop, and so the division.
    for (float elapsed = Time::Delta(); elapsed < _fadeAnimationTime; elapsed += Time::Delta()) {
        SetAlpha(Lerp(from, to, elapsed / _fadeAnimationTime));
        co_await NextFrame();
    }
    SetAlpha(to);
}

void TextFadeBinding::SetAlpha(float alpha) {
    Object().FindOrAdd<CanvasGroup>().SetAlpha(alpha);
}

void RichTextFadeBinding::ReceiveValue(const Value& value) {
    const auto* const optional = value.AsObject<FadeTextOptional>();
    if (optional && !optional->FadeText) return TextBinding::ReceiveValue(optional->NewText);
    // The inner text is wrapped in a new Value because the fading binding tests for text and would
    // ignore the object itself.
    TextFadeBinding::ReceiveValue(optional ? Value(optional->NewText) : value);
}

void FontSizeState::Describe(TypeBuilder<FontSizeState>& type) {
    type.Setting("stateName", &FontSizeState::stateName)
        .Setting("fontSize", &FontSizeState::fontSize)
        .Setting("canAutoSize", &FontSizeState::canAutoSize)
        .Setting("minimumFontSize", &FontSizeState::minimumFontSize)
        .Setting("maximumFontSize", &FontSizeState::maximumFontSize);
}

void RichTextFontSizeStateBinding::Describe(TypeBuilder<RichTextFontSizeStateBinding>& type) {
    type.Extends<PropertyBinding>().Setting("_fontSizeStates",
                                            &RichTextFontSizeStateBinding::_fontSizeStates);
}

void RichTextFontSizeStateBinding::ReceiveValue(const Value& value) {
    auto* const label = Find<Label>();
    if (!label || value.IsNone() || _fontSizeStates.size() < 2) return;

    const auto named =
        std::ranges::find(_fontSizeStates, value.ToText(), &FontSizeState::stateName);
    // An unknown name makes find return the end, so the index equals the size. A value that is
    // neither text nor int gives -1. The range check below catches both.
    const std::ptrdiff_t index =
        value.IsText() ? named - _fontSizeStates.begin() : value.Exactly<int>().value_or(-1);
    if (index < 0 || index >= std::ssize(_fontSizeStates))
        return Log::Warning("FontSizeState not found");

    const FontSizeState& state = _fontSizeStates[index];
    const Vec2 range(state.minimumFontSize, state.maximumFontSize);
    label->SetFontSize(state.fontSize);
    label->SetAutoSize(state.canAutoSize ? std::optional(range) : std::nullopt);
}

} // namespace Zelkova
