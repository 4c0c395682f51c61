/*
 * Lists which fields of the interface components content can read and write by name, and registers
 * those components with their enums. Each Describe adds its class's fields to a TypeDescriptor;
 * fields inherited from Graphic and Selectable come from shared template helpers, while colours
 * and asset paths pass through converting properties. Order can matter inside a Describe, as with
 * a slider's range and value.
 */
#include "engine/ui/UiContent.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Clamps before narrowing, so a channel outside 0..1 cannot wrap around in the byte, then rounds
// to nearest: 0.5 becomes 127.5 and so 128, and 0.784 becomes 199.92 and so 200.
uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

Color32 ToColor32(const Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color FromColor32(const Color32& c) {
  return ColorFromBytes(c.r, c.g, c.b, c.a);
}

// A colour member written as 8-bit channels.
template <class T, class B>
void ColorField(TypeDescriptor<T>& d, const char* name, Color B::*member) {
  // B is deduced apart from T, so a derived class can expose a member of its base, as Text does
  // with Graphic::color. The lambdas copy the member pointer and so do not depend on this call's
  // arguments afterwards. A colour read and written back keeps only 256 steps per channel.
  d.template Property<Color32>(
      name, [member](const T& t) { return ToColor32(t.*member); },
      [member](T& t, Color32 c) { t.*member = FromColor32(c); });
}

// A string member holding an asset path of `kind`.
template <class T, class B>
void AssetField(TypeDescriptor<T>& d, const char* name, std::string B::*member, const char* kind) {
  // The member stays a plain string; wrapping it in AssetPath gives the property a type distinct
  // from ordinary text such as Text::text.
  d.template Property<AssetPath>(
       name, [member](const T& t) { return AssetPath{t.*member}; },
       [member](T& t, AssetPath p) { t.*member = std::move(p.path); })
      .Asset(kind);
}

// A template because the descriptors of Image and Text are unrelated types, although the members
// described here belong to their common base.
template <class T>
void DescribeGraphic(TypeDescriptor<T>& d) {
  ColorField(d, "color", &Graphic::color);
  d.Field("raycastTarget", &Graphic::raycastTarget);
}

// The pressed flag is not listed, as it is run-time state set by pointer events. A targetGraphic
// left unset is looked up in Selectable::Awake.
template <class T>
void DescribeSelectable(TypeDescriptor<T>& d) {
  d.Field("interactable", &Selectable::interactable);
  d.Field("targetGraphic", &Selectable::targetGraphic);
  ColorField(d, "normalColor", &Selectable::normalColor);
  ColorField(d, "pressedColor", &Selectable::pressedColor);
  ColorField(d, "disabledColor", &Selectable::disabledColor);
}

}  // namespace

// These are the raw fields, so writing anchoredPosition here does not move the Transform; the next
// refresh reconciles the two. The sync bookkeeping stays out of content.
void RectTransform::Describe(TypeDescriptor<RectTransform>& d) {
  d.Field("anchorMin", &RectTransform::anchorMin);
  d.Field("anchorMax", &RectTransform::anchorMax);
  d.Field("pivot", &RectTransform::pivot);
  d.Field("anchoredPosition", &RectTransform::anchoredPosition);
  d.Field("sizeDelta", &RectTransform::sizeDelta);
}

void Canvas::Describe(TypeDescriptor<Canvas>& d) {
  d.Field("referenceResolution", &Canvas::referenceResolution);
  d.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0.0, 1.0);
  d.Field("sortingOrder", &Canvas::sortingOrder);
}

void CanvasGroup::Describe(TypeDescriptor<CanvasGroup>& d) {
  d.Field("alpha", &CanvasGroup::alpha).Range(0.0, 1.0);
  d.Field("interactable", &CanvasGroup::interactable);
  d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  d.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void Image::Describe(TypeDescriptor<Image>& d) {
  AssetField(d, "sprite", &Image::sprite, "Sprite");
  DescribeGraphic(d);
  d.Field("fillMethod", &Image::fillMethod);
  d.Field("fillAmount", &Image::fillAmount).Range(0.0, 1.0);
  d.Field("fillOrigin", &Image::fillOrigin).Range(0.0, 3.0);
  d.Field("fillClockwise", &Image::fillClockwise);
  d.Field("preserveAspect", &Image::preserveAspect);
  d.Field("sliced", &Image::sliced);
}

void Text::Describe(TypeDescriptor<Text>& d) {
  d.Field("text", &Text::text);
  AssetField(d, "font", &Text::font, "Font");
  d.Field("fontSize", &Text::fontSize).Range(1.0, 1000.0);
  DescribeGraphic(d);
  d.Field("alignment", &Text::alignment);
  d.Field("bold", &Text::bold);
  d.Field("wrap", &Text::wrap);
  d.Field("lineSpacing", &Text::lineSpacing).Range(0.1, 10.0);
  d.Field("outline", &Text::outline);
  d.Field("shadow", &Text::shadow);
  ColorField(d, "effectColor", &Text::effectColor);
  d.Field("effectDistance", &Text::effectDistance);
}

void Button::Describe(TypeDescriptor<Button>& d) {
  DescribeSelectable(d);
}

// With the default range of 0..1, a value of 7 applied before a maxValue of 10 would be stored as
// 1. The value is set without notifying, so loading content does not run onValueChanged.
void Slider::Describe(TypeDescriptor<Slider>& d) {
  DescribeSelectable(d);
  d.Field("minValue", &Slider::minValue);
  d.Field("maxValue", &Slider::maxValue);
  d.Field("wholeNumbers", &Slider::wholeNumbers);
  d.Field("direction", &Slider::direction);
  d.Field("fillRect", &Slider::fillRect);
  d.Field("handleRect", &Slider::handleRect);
  // After the range, so the value is clamped to the range the file gives.
  d.Property<float>(
      "value", [](const Slider& s) { return s.Value(); },
      [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
}

// The text goes through the field's getter and setter instead of a member pointer, and is listed
// after the character limit and the line mode.
void InputField::Describe(TypeDescriptor<InputField>& d) {
  DescribeSelectable(d);
  d.Field("characterLimit", &InputField::characterLimit).Range(0.0, 1e6);
  d.Field("multiLine", &InputField::multiLine);
  d.Field("textComponent", &InputField::textComponent);
  d.Field("placeholder", &InputField::placeholder);
  d.Property<std::string>(
      "text", [](const InputField& f) { return f.GetText(); },
      [](InputField& f, std::string t) { f.SetTextWithoutNotify(t); });
}

void RegisterUiContent(ComponentRegistry& registry) {
  registry.RegisterEnum<FillMethod>("FillMethod", {{"None", FillMethod::None},
                                                   {"Horizontal", FillMethod::Horizontal},
                                                   {"Vertical", FillMethod::Vertical},
                                                   {"Radial360", FillMethod::Radial360}});
  // The same names are spelled out in ToString(TextAlignment), and the slider directions below in
  // ToString(SliderDirection). A new enumerator has to be added in both places, or content and
  // code will disagree on its name.
  registry.RegisterEnum<TextAlignment>("TextAlignment",
                                       {{"UpperLeft", TextAlignment::UpperLeft},
                                        {"UpperCenter", TextAlignment::UpperCenter},
                                        {"UpperRight", TextAlignment::UpperRight},
                                        {"MiddleLeft", TextAlignment::MiddleLeft},
                                        {"MiddleCenter", TextAlignment::MiddleCenter},
                                        {"MiddleRight", TextAlignment::MiddleRight},
                                        {"LowerLeft", TextAlignment::LowerLeft},
                                        {"LowerCenter", TextAlignment::LowerCenter},
                                        {"LowerRight", TextAlignment::LowerRight}});
  registry.RegisterEnum<SliderDirection>("SliderDirection",
                                         {{"LeftToRight", SliderDirection::LeftToRight},
                                          {"RightToLeft", SliderDirection::RightToLeft},
                                          {"BottomToTop", SliderDirection::BottomToTop},
                                          {"TopToBottom", SliderDirection::TopToBottom}});
  // For RectTransform, Text and Slider this is also the string their TypeName() returns; keep the
  // two equal when renaming.
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Slider>("Slider");
  registry.Register<InputField>("InputField");
}

}  // namespace engine
