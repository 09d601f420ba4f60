#include "dialog/win32_settings_form.h"

#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include "dialog/dialog_gradient.h"
#include "dialog/dialog_layout.h"
#include "dialog/save_message.h"
#include "dialog/settings_dialog.h"
#include "dialog/win32_dialog_button.h"
#include "dialog/win32_dialog_drawing.h"
#include "dialog/win32_mark_pictures.h"
#include "dialog/win32_open_file.h"
#include "dialog/win32_window_animation.h"
#include "language/shown_texts.h"
#include "nocteva_version.h"
#include "runtime/twips.h"
#include "runtime/win32_font.h"
#include "runtime/win32_form.h"
#include "runtime/win32_locale.h"
#include "runtime/win32_screen_dpi.h"
#include "runtime/win32_text.h"

namespace {

using namespace dialog_layout;

// Posted by the buttons' Click handlers: the form is unloaded once the
// button's own message has returned, not from inside it.
constexpr UINT kCloseMessage = WM_APP + 1;
constexpr int kComboId = 100;
constexpr int kFileButtonId = 101;
constexpr int kSetButtonId = 102;
constexpr int kCancelButtonId = 103;
// Items the open combo list shows before it scrolls.
constexpr int kComboVisibleItems = 10;
// The combo's closed height: 300 twips.
constexpr int kComboHeightTwips = 300;

// The caption is the marker another instance looks for: the same in every
// language. So is the web address.
const char kFormCaption[] = "<Nocteva>";
const char kUrlText[] = NOCTEVA_HOMEPAGE_URL;
const ShownText kSourceTexts[SettingsDialog::kSourceCount] = {
    ShownText::kSourceNone, ShownText::kSourceCd, ShownText::kSourceFile};
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

FormOptions DialogOptions(FormIcons icons) {
  FormOptions options;
  options.kind = FormKind::kDialog;
  options.caption = kFormCaption;
  options.backColor = RGB(192, 192, 192);
  options.showInTaskbar = true;
  options.icons = icons;
  return options;
}

// The dialog's font in the language's face: "ＭＳ Ｐゴシック" 9.75 pt in the
// Japanese set for Japanese (or a Japanese face that stands in for it),
// Tahoma for English.
UiFont DialogFont(UiLanguage language, int dotsPerInch, bool underline) {
  const ShownFont face = ShownFontOf(language);
  return CreateFontShowing(WideFromUtf8(face.face), kUiFontPoints, kUiFontWeight, false,
                           underline, false, face.charset, dotsPerInch,
                           WideFromUtf8(ShownTextIn(language, ShownText::kSetButton)));
}

FormOptions PanelOptions() {
  FormOptions options;
  options.kind = FormKind::kChild;
  options.backColor = RGB(224, 224, 224);
  return options;
}

}  // namespace

struct SettingsForm::Parts {
  Parts(HostSettingsRecord& settings, ProfileApi& profile,
        const std::string& hostFolder, UiLanguage language, FormIcons icons)
      : language(language),
        model(settings, profile, hostFolder),
        dpi(ScreenDotsPerInch()),
        font(DialogFont(language, dpi.y, false)),
        urlFont(DialogFont(language, dpi.y, true)),
        marks(TwipsToPixels(kMarkPictureTwips, dpi.y)),
        form(DialogOptions(icons)) {}

  std::wstring Text(ShownText id) const {
    return WideFromUtf8(ShownTextIn(language, id));
  }

  RECT Pixels(const TwipsRect& r) const {
    const PixelEdges box = TwipsRectToPixels(r, dpi);
    return RECT{box.left, box.top, box.right, box.bottom};
  }
  // Where an image control Img_BGM(i) shows its mark: the picture's own
  // size in twips from the control's top-left corner, so that it grows with
  // the layout and the text.
  RECT MarkBox(const TwipsRect& control) const {
    return Pixels(TwipsRect{control.x, control.y, kMarkPictureTwips, kMarkPictureTwips});
  }
  // A label sized to its text at a twips place.
  RECT TextBox(const TwipsRect& place, const std::wstring& text,
               HFONT labelFont) const {
    const SIZE size = LabelSize(form.BackingDC(), text, labelFont);
    const RECT origin = Pixels(place);
    return RECT{origin.left, origin.top, origin.left + size.cx,
                origin.top + size.cy};
  }

  bool MakeWindows();
  void OnFormLoad();
  void PaintForm();
  void PaintPanel();
  void ShowSource();
  void OnPanelMouseDown(const FormMouse& mouse);
  void ChooseFile();
  void Save();
  void TellSaveFailed(const SaveOutcome& outcome);
  void OpenWebPage();
  bool OverUrl() const;
  bool OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result);

  UiLanguage language;
  SettingsDialog model;
  ScreenDpi dpi;
  UiFont font;
  UiFont urlFont;
  MarkPictures marks;
  Form form;
  std::unique_ptr<Form> panel;  // Pic_C(0), a child of the form
  HWND combo = nullptr;
  std::unique_ptr<DialogButton> fileButton;
  std::unique_ptr<DialogButton> setButton;
  std::unique_ptr<DialogButton> cancelButton;
  POINT animPoint = {0, 0};
  RECT urlBox = {0, 0, 0, 0};
  bool urlPressed = false;
};

bool SettingsForm::Parts::MakeWindows() {
  if (!form.Create()) return false;
  form.OnLoad = [this] { OnFormLoad(); };
  form.OnResize = [this] {
    PaintForm();
    PaintPanel();
  };
  form.OnUnload = [this] { AnimateClose(form.Handle(), animPoint); };
  form.OnMessage = [this](UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    return OnFormMessage(m, w, l, r);
  };
  form.OnMouseDown = [this](const FormMouse& mouse) {
    urlPressed = mouse.button == kLeftButton && OverUrl();
  };
  form.OnMouseUp = [this](const FormMouse& mouse) {
    const bool click = urlPressed && mouse.button == kLeftButton && OverUrl();
    urlPressed = false;
    if (click) OpenWebPage();
  };

  // The inner panel and the controls on it.
  FormOptions panelOptions = PanelOptions();
  panelOptions.parent = form.Handle();
  panel.reset(new Form(panelOptions));
  if (panel->Create()) {
    panel->OnMouseDown = [this](const FormMouse& mouse) {
      OnPanelMouseDown(mouse);
    };
    panel->OnResize = [this] { PaintPanel(); };
    const RECT p = Pixels(kPanel);
    panel->MovePixels(p.left, p.top, p.right - p.left, p.bottom - p.top);
    panel->Show();
  }
  HWND panelWindow = panel->Handle() ? panel->Handle() : form.Handle();

  const RECT c = Pixels(kRepeatCombo);
  combo = CreateWindowExW(
      0, L"COMBOBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN |
          CBS_AUTOHSCROLL,
      c.left, c.top, c.right - c.left, 400, panelWindow,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboId)),
      GetModuleHandleW(nullptr), nullptr);
  if (combo) {
    SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()),
                 FALSE);
    const int want = TwipsToPixels(kComboHeightTwips, dpi.y);
    const LRESULT item = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    const int listHeight =
        want + (item > 0 ? static_cast<int>(item) : 16) * kComboVisibleItems + 2;
    SetWindowPos(combo, nullptr, 0, 0, c.right - c.left, listHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The closed box is 300 twips high, whatever the font makes of it: the
    // selection field's height is corrected until the box has that height
    // (the toolkit adds its own border, which differs between systems).
    // What the field height means differs between toolkits, so the request
    // is corrected by what each try gives.
    LRESULT request =
        SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 4 && request != CB_ERR; ++attempt) {
      RECT closed;
      GetWindowRect(combo, &closed);
      const int off = want - (closed.bottom - closed.top);
      if (off == 0 || request + off <= 0) break;
      request += off;
      SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), request);
    }
  }

  fileButton.reset(new DialogButton(panelWindow, kFileButton,
                                    ShownTextIn(language, ShownText::kFileButton),
                                    language, kFileButtonId));
  setButton.reset(new DialogButton(form.Handle(), kSetButton,
                                   ShownTextIn(language, ShownText::kSetButton),
                                   language, kSetButtonId));
  cancelButton.reset(new DialogButton(form.Handle(), kCancelButton,
                                      ShownTextIn(language, ShownText::kCancelButton),
                                      language, kCancelButtonId));
  fileButton->SetClickHandler([this] { ChooseFile(); });
  setButton->SetClickHandler([this] { Save(); });
  cancelButton->SetClickHandler(
      [this] { PostMessageW(form.Handle(), kCloseMessage, 0, 0); });

  // Tab goes round BGM_Repeat, Cmd_File(0), Cmd_Set and Cmd_Can, skipping
  // a disabled one; the focus at open goes to the first that is enabled.
  std::vector<Form::TabStop> order;
  if (combo) order.push_back({combo, nullptr});
  order.push_back({fileButton->Handle(), [this] { return fileButton->CanTakeFocus(); }});
  order.push_back({setButton->Handle(), [this] { return setButton->CanTakeFocus(); }});
  order.push_back({cancelButton->Handle(), [this] { return cancelButton->CanTakeFocus(); }});
  form.SetTabOrder(std::move(order));
  return true;
}

// The form's load event, step by step; a step that fails is skipped.
void SettingsForm::Parts::OnFormLoad() {
  // The client area has the layout's size; the placement uses the outer
  // size around it.
  const SIZE outer = form.OuterTwipsForClient(kClientWidth, kClientHeight);
  const TwipsPoint place = DialogPlacement(
      PixelsToTwips(GetSystemMetrics(SM_CXSCREEN), dpi.x),
      PixelsToTwips(GetSystemMetrics(SM_CYSCREEN), dpi.y), outer.cx, outer.cy);
  form.Move(place.x, place.y, outer.cx, outer.cy);

  fileButton->Initialize();
  setButton->Initialize();
  cancelButton->Initialize();

  if (combo) EnableWindow(combo, FALSE);
  model.Load();
  ShowSource();

  if (combo) {
    SetWindowTextW(combo, WideFromAnsi(model.RepeatText()).c_str());
    for (const std::string& item : model.RepeatItems())
      SendMessageW(combo, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(WideFromAnsi(item).c_str()));
  }
  PaintPanel();

  POINT pointer;
  if (GetCursorPos(&pointer)) {
    animPoint.x = static_cast<SHORT>(pointer.x);
    animPoint.y = static_cast<SHORT>(pointer.y);
  } else {
    animPoint = POINT{0, 0};
  }
  AnimateOpen(form.Handle(), animPoint);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// The marks and the enabling of the combo box and the file button as the
// model has them now.
void SettingsForm::Parts::ShowSource() {
  if (combo) EnableWindow(combo, model.RepeatEnabled() ? TRUE : FALSE);
  fileButton->SetEnabled(model.FileButtonEnabled());
  PaintPanel();
}

void SettingsForm::Parts::PaintForm() {
  HDC dc = form.BackingDC();
  if (!dc) return;
  const SIZE size = form.ClientSize();
  PaintGradientLines(dc, size.cx, size.cy, FormLineColour);
  const std::wstring credit =
      Text(ShownText::kCreditLine) + WideFromUtf8(NOCTEVA_VERSION_SHORT);
  DrawLabel(dc, TextBox(kCredit, credit, font.Handle()), credit, font.Handle(),
            kWhite, DT_SINGLELINE | DT_NOCLIP);
  const std::wstring url = WideFromUtf8(kUrlText);
  urlBox = TextBox(kUrl, url, urlFont.Handle());
  DrawLabel(dc, urlBox, url, urlFont.Handle(), kWhite,
            DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
  form.Refresh();
}

void SettingsForm::Parts::PaintPanel() {
  if (!panel) return;
  HDC dc = panel->BackingDC();
  if (!dc || !panel->Handle()) return;
  const SIZE size = panel->ClientSize();
  PaintGradientLines(dc, size.cx, size.cy, PanelLineColour);

  DrawRectangleBorder(dc, Pixels(kCaptionFrame), kBlack);
  DrawLabel(dc, Pixels(kCaption), Text(ShownText::kMusicCaption), font.Handle(),
            kBlack, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
  for (int i = 0; i < SettingsDialog::kSourceCount; ++i) {
    DrawPicture(dc, model.MarkFilled(i) ? marks.Filled() : marks.Empty(),
                MarkBox(kMarks[i]));
    const std::wstring text = Text(kSourceTexts[i]);
    DrawLabel(dc, TextBox(kSourceLabels[i], text, font.Handle()), text,
              font.Handle(), kBlack, DT_SINGLELINE | DT_NOCLIP);
  }
  const std::wstring repeat = Text(ShownText::kRepeatTrack);
  DrawLabel(dc, TextBox(kRepeatLabel, repeat, font.Handle()), repeat,
            font.Handle(), kBlack, DT_SINGLELINE | DT_NOCLIP);

  // lbl_Fname(0): a single border, the path wrapped inside it.
  const RECT box = Pixels(kFileLabel);
  DrawRectangleBorder(dc, box, kBlack);
  RECT inside = {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  DrawLabel(dc, inside, WideFromAnsi(model.FileLabel()), font.Handle(), kBlack,
            DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  panel->Refresh();
}

void SettingsForm::Parts::OnPanelMouseDown(const FormMouse& mouse) {
  const POINT at = {mouse.x, mouse.y};
  for (int i = 0; i < SettingsDialog::kSourceCount; ++i) {
    const std::wstring text = Text(kSourceTexts[i]);
    const RECT mark = Pixels(kMarks[i]);
    const RECT label = TextBox(kSourceLabels[i], text, font.Handle());
    if (PtInRect(&mark, at) || PtInRect(&label, at)) {
      model.ChooseSource(i);
      ShowSource();
      return;
    }
  }
}

void SettingsForm::Parts::ChooseFile() {
  const OpenFileResult chosen =
      ShowOpenFileWindow(form.Handle(), model.StartFolder(), language);
  model.FileChosen(chosen.result, chosen.fileName);
  PaintPanel();
}

void SettingsForm::Parts::Save() {
  std::wstring text;
  if (combo) {
    const int length = GetWindowTextLengthW(combo);
    text.assign(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int got = GetWindowTextW(combo, &text[0], length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  const SaveOutcome outcome = model.Save(AnsiFromWide(text), LocaleDecimalSeparator());
  if (outcome.Saved()) {
    PostMessageW(form.Handle(), kCloseMessage, 0, 0);
  } else {
    // The dialog stays open: the user can cancel or try again.
    TellSaveFailed(outcome);
  }
}

// Through the wide API, so the text reads right under any code page; the
// path of the file or folder the cause is about, ANSI as the file functions
// were given it, follows on the next line.
void SettingsForm::Parts::TellSaveFailed(const SaveOutcome& outcome) {
  const std::wstring text =
      WideFromUtf8(SaveFailedText(outcome.cause, language)) + L"\n" + WideFromAnsi(outcome.path);
  MessageBoxW(form.Handle(), text.c_str(), Text(ShownText::kMessageCaption).c_str(),
              MB_OK | MB_ICONEXCLAMATION);
}

void SettingsForm::Parts::OpenWebPage() {
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  ShellExecuteA(form.Handle(), "open", kUrlText, "", "", SW_SHOWNORMAL);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

bool SettingsForm::Parts::OverUrl() const {
  POINT at;
  if (!GetCursorPos(&at) || !ScreenToClient(form.Handle(), &at)) return false;
  return PtInRect(&urlBox, at) != FALSE;
}

bool SettingsForm::Parts::OnFormMessage(UINT message, WPARAM wParam,
                                        LPARAM, LRESULT* result) {
  switch (message) {
    case kCloseMessage:
      form.Unload();
      *result = 0;
      return true;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == form.Handle() && OverUrl()) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        *result = TRUE;
        return true;
      }
      return false;
    default:
      return false;
  }
}

SettingsForm::SettingsForm(HostSettingsRecord& settings, ProfileApi& profile,
                           const std::string& hostFolder, UiLanguage language,
                           FormIcons icons)
    : parts_(new Parts(settings, profile, hostFolder, language, icons)) {}

SettingsForm::~SettingsForm() = default;

bool SettingsForm::Load() {
  if (!parts_->MakeWindows()) return false;
  return parts_->form.Load();
}

void SettingsForm::ShowModal() { parts_->form.ShowModal(); }
void SettingsForm::Unload() { parts_->form.Unload(); }
bool SettingsForm::Loaded() const { return parts_->form.Loaded(); }

HWND SettingsForm::FormWindow() const { return parts_->form.Handle(); }
HWND SettingsForm::PanelWindow() const {
  return parts_->panel ? parts_->panel->Handle() : nullptr;
}
HWND SettingsForm::RepeatCombo() const { return parts_->combo; }
HWND SettingsForm::FileButton() const { return parts_->fileButton->Handle(); }
HWND SettingsForm::SetButton() const { return parts_->setButton->Handle(); }
HWND SettingsForm::CancelButton() const {
  return parts_->cancelButton->Handle();
}
HDC SettingsForm::FormImage() const { return parts_->form.BackingDC(); }
HDC SettingsForm::PanelImage() const {
  return parts_->panel ? parts_->panel->BackingDC() : nullptr;
}
