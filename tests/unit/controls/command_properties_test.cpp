// The button's public properties (their repaints and reported changes), the
// first-run initialisation, and loading and saving through the property
// store with its keys, defaults and orders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/command.h"
#include "recording_surface.h"

namespace {

// A button as the dialog has it: read Enabled once, Initialize.
struct Fixture {
  // Declared ahead of button because members are constructed in this order and button's
  // constructor is handed the surface, once for each of its two arguments.
  RecordingSurface surface;
  Command button{surface, surface};
  Fixture() {
    // The read is what enables a new button; Initialize alone would leave it disabled, and a
    // disabled button skips the looks these tests expect.
    button.Enabled();
    button.Initialize();
    // Drops what the set-up painted and reported, so a test compares just the effects of its own
    // calls.
    surface.paints.clear();
    surface.changes.clear();
  }
};

// Has to differ from DefaultCaptionFont(): the store keeps no value equal to its default, and the
// tests below expect this font to be stored.
FontDescription OtherFont() {
  FontDescription font;
  font.face = "Arial";
  font.points = 12;
  font.weight = 700;
  font.italic = true;
  font.charset = 0;
  return font;
}

// A non-zero value is held as 255 and zero stays 0, so writing 7 reads back as 255. With a visible
// background both the write and the read paint the normal look, which gives two entries; with 0
// neither paints, though the write is still reported.
TEST(CommandVisible, WritesAndReadsTheBackgroundStyle) {
  struct Case {
    uint8_t written;
    uint8_t read;
    std::vector<std::string> looks;  // written, then read
  } cases[] = {
      {7, 255, {"Normal/white", "Normal/white"}},
      {1, 255, {"Normal/white", "Normal/white"}},
      {255, 255, {"Normal/white", "Normal/white"}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.button.SetVisible(c.written);
    EXPECT_EQ(f.surface.changes, std::vector<std::string>{"Visible"}) << int(c.written);
    EXPECT_EQ(f.button.Visible(), c.read) << int(c.written);
    // Compared after the read above, because that read adds the second look.
    EXPECT_EQ(f.surface.Looks(), c.looks) << int(c.written);
    EXPECT_EQ(f.button.BackgroundOpaque(), c.written != 0);
  }
}

// Reading Enabled, Visible or FontColour over the hovered button repaints
// the normal frame (over the hover gradient) and leaves the state alone.
TEST(CommandProperties, ReadsRepaintNormalWithoutChangingState) {
  // The lambdas capture nothing, so they convert to plain function pointers, and each holds its
  // own expectation because the three properties return different types.
  const struct {
    const char* name;
    void (*read)(Command&);
  } reads[] = {
      {"Enabled", [](Command& b) { EXPECT_TRUE(b.Enabled()); }},
      {"Visible", [](Command& b) { EXPECT_EQ(b.Visible(), 255); }},
      {"FontColour", [](Command& b) { EXPECT_EQ(b.FontColour(), 0u); }},
  };
  for (const auto& r : reads) {
    Fixture f;
    f.button.OnMouseMove(0);
    // Removes the highlight painted by the move, leaving the read's own repaint as the single
    // entry.
    f.surface.paints.clear();
    r.read(f.button);
    EXPECT_EQ(f.surface.Looks(), std::vector<std::string>{"Normal/lavender"}) << r.name;
    EXPECT_EQ(f.button.State(), ButtonState::Hover) << r.name;
    EXPECT_TRUE(f.surface.changes.empty()) << r.name;
  }
}

// Plain colours up to 0xFFFFFF and the system colour 0x80000012 are taken over and reported.
// 0x01000000 and 0x80000100 are refused: the colour stays 0 and no change is reported. The normal
// look is painted in either case, so a repaint does not show that the write was accepted.
TEST(CommandProperties, FontColourWriteReportsOnlyAValidColour) {
  struct Case {
    uint32_t written;
    uint32_t held;
    bool reported;
  } cases[] = {
      {0x0000FF, 0x0000FF, true},
      {0xFFFFFF, 0xFFFFFF, true},
      {0x80000012, 0x80000012, true},  // a system colour
      {0x01000000, 0, false},
      {0x80000100, 0, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.button.SetFontColour(c.written);
    EXPECT_EQ(f.button.Label().colour, c.held) << std::hex << c.written;
    EXPECT_EQ(f.surface.changes.size(), c.reported ? 1u : 0u) << std::hex << c.written;
    EXPECT_EQ(f.surface.Looks(), std::vector<std::string>{"Normal/white"});
  }
}

TEST(CommandProperties, EnabledWriteReportsAndShowsTheEnabledLook) {
  Fixture f;
  f.button.SetEnabled(false);
  EXPECT_FALSE(f.button.Label().enabled);
  f.button.SetEnabled(true);
  EXPECT_TRUE(f.button.Label().enabled);
  EXPECT_EQ(f.surface.changes, (std::vector<std::string>{"Enabled", "Enabled"}));
  EXPECT_EQ(f.surface.Looks(), (std::vector<std::string>{"Disable/white", "Normal/white"}));
  // Reading a disabled button shows the disabled look again.
  f.button.SetEnabled(false);
  // SetEnabled(false) has just painted the disabled look itself; without this the read's repaint
  // would be the second entry.
  f.surface.paints.clear();
  EXPECT_FALSE(f.button.Enabled());
  EXPECT_EQ(f.surface.Looks(), std::vector<std::string>{"Disable/white"});
  // A disabled button's normal look is not restored.
  f.surface.paints.clear();
  // On an enabled button both this read and the write below would paint the normal look.
  EXPECT_EQ(f.button.FontColour(), 0u);
  f.button.SetVisible(1);
  EXPECT_TRUE(f.surface.paints.empty());
}

TEST(CommandProperties, CaptionAndFontReportWithoutRepaint) {
  Fixture f;
  f.button.SetCaption("\xE8\xA8\xAD\xE5\xAE\x9A");  // 設定
  auto font = std::make_shared<FontDescription>(OtherFont());
  f.button.SetFont(font);
  EXPECT_EQ(f.button.Caption(), "\xE8\xA8\xAD\xE5\xAE\x9A");
  // Assigned by reference: the caption holds the caller's object.
  EXPECT_EQ(f.button.Font().get(), font.get());
  font->points = 20;
  EXPECT_EQ(f.button.Label().font->points, 20);
  // Still two entries: changing the size through the shared pointer goes past SetFont, so it is
  // not reported.
  EXPECT_EQ(f.surface.changes, (std::vector<std::string>{"Caption", "Font"}));
  EXPECT_TRUE(f.surface.paints.empty());
}

TEST(CommandFirstRun, NeverInitialisedInstanceEnablesOnFirstRead) {
  RecordingSurface surface;
  Command button(surface, surface);
  EXPECT_EQ(button.State(), ButtonState::Unset);
  // EnabledField shows the stored flag without side effects, so it is checked before Enabled(),
  // whose first call on a new instance changes both this flag and FirstRun.
  EXPECT_FALSE(button.EnabledField());
  EXPECT_EQ(button.FirstRun(), 0);
  EXPECT_EQ(button.Label().text, "Command");

  EXPECT_TRUE(button.Enabled());
  EXPECT_EQ(button.FirstRun(), 1);
  EXPECT_EQ(surface.Looks(), std::vector<std::string>{"Normal/white"});
  EXPECT_TRUE(surface.changes.empty());

  // FirstRun is 1 and Enabled is true by now. Those are the values that loading assumes for absent
  // keys, so neither is written.
  PropertyStore store;
  button.SaveProperties(store, DefaultCaptionFont());
  EXPECT_FALSE(store.Has("FirstRun"));
  EXPECT_FALSE(store.Has("Enabled"));
}

TEST(CommandFirstRun, SavingANeverReadInstanceEnablesItFirst) {
  RecordingSurface surface;
  Command button(surface, surface);
  PropertyStore store;
  button.SaveProperties(store, DefaultCaptionFont());
  // A false Enabled would have been stored as a non-default, so the empty list shows that the
  // enabling happens before the value is written.
  EXPECT_EQ(store.Keys(), std::vector<std::string>{});
  EXPECT_TRUE(button.EnabledField());
}

TEST(CommandFirstRun, RestoreNormalLookForcesBlackUntilInitialised) {
  RecordingSurface surface;
  Command button(surface, surface);
  // SetEnabled turns the button on without setting FirstRun, which reading Enabled would do. That
  // gives an enabled button, able to paint its normal look, that still counts as not yet
  // initialised.
  button.SetEnabled(true);
  EXPECT_EQ(button.FirstRun(), 0);
  button.SetFontColour(0x0000FF);
  EXPECT_EQ(button.Label().colour, 0u);  // turned black by the normal look

  // Here the set-up's read has set FirstRun to 1, so the same write keeps its colour.
  Fixture initialised;
  initialised.button.SetFontColour(0x0000FF);
  EXPECT_EQ(initialised.button.Label().colour, 0x0000FFu);
}

// Saving compares the caption with the default "Command", while loading falls back to "Command1".
// A caption equal to the saving default is therefore left out of the store and returns changed.
TEST(CommandPersistence, CaptionCommandComesBackAsCommand1) {
  Fixture saved;
  saved.button.SetCaption("Command");
  PropertyStore store;
  saved.button.SaveProperties(store, DefaultCaptionFont());
  EXPECT_FALSE(store.Has("Caption"));

  Fixture loaded;
  loaded.button.LoadProperties(store, DefaultCaptionFont());
  EXPECT_EQ(loaded.button.Caption(), "Command1");
}

TEST(CommandPersistence, SavesNonDefaultsInOrderAndLoadsThemBack) {
  Fixture saved;
  saved.button.SetCaption("\xEF\xBD\xB7\xEF\xBD\xAC\xEF\xBE\x9D\xEF\xBD\xBE\xEF\xBE\x99");
  saved.button.SetFont(std::make_shared<FontDescription>(OtherFont()));
  saved.button.SetFontColour(0x123456);
  saved.button.SetVisible(0);
  saved.button.SetEnabled(false);
  PropertyStore store;
  saved.button.SaveProperties(store, DefaultCaptionFont());
  // The setters ran with Caption first and Enabled last, so this order comes from SaveProperties.
  // FirstRun is missing because it is 1.
  EXPECT_EQ(store.Keys(),
            (std::vector<std::string>{"Enabled", "Caption", "Font", "FontColour", "Visible"}));
  EXPECT_EQ(std::get<int32_t>(store.Read("Enabled", 0)), 0);
  // The fallback 9 differs from the stored 0, so an absent key could not pass for a stored one.
  EXPECT_EQ(std::get<int32_t>(store.Read("Visible", 9)), 0);

  RecordingSurface surface;
  // A new instance without the fixture's set-up, so the FirstRun of 1 and the cleared Enabled flag
  // checked below come from loading.
  Command loaded(surface, surface);
  loaded.LoadProperties(store, DefaultCaptionFont());
  EXPECT_FALSE(loaded.EnabledField());
  EXPECT_EQ(loaded.Caption(), saved.button.Caption());
  EXPECT_EQ(*loaded.Font(), OtherFont());
  EXPECT_EQ(loaded.FirstRun(), 1);
  EXPECT_EQ(loaded.Label().colour, 0x123456u);
  EXPECT_FALSE(loaded.BackgroundOpaque());
  // Loading ends with the normal look, which a disabled button skips.
  EXPECT_TRUE(surface.paints.empty());
}

// The dialog's buttons are stored with their caption and font only.
TEST(CommandPersistence, MissingKeysGiveTheDefaults) {
  PropertyStore store;
  store.Write("Caption", std::string("..."), std::string("Command"));
  RecordingSurface surface;
  Command button(surface, surface);
  // Handed to LoadProperties as the font to use when the store has none; being unlike
  // DefaultCaptionFont(), it shows which of the two was taken.
  const FontDescription container = OtherFont();
  button.LoadProperties(store, container);
  EXPECT_TRUE(button.EnabledField());
  EXPECT_EQ(button.Caption(), "...");
  EXPECT_EQ(*button.Font(), container);
  EXPECT_EQ(button.FirstRun(), 1);
  EXPECT_EQ(button.Label().colour, 0u);
  EXPECT_TRUE(button.BackgroundOpaque());
  EXPECT_EQ(surface.Looks(), std::vector<std::string>{"Normal/white"});
  // Loading does not replace Initialize: the button is enabled and painted but has not entered
  // Idle.
  EXPECT_EQ(button.State(), ButtonState::Unset);
}

// A refused value leaves the field as the instance had it, which is not the same as a missing key.
// FirstRun stays 0 here, where a missing key gives 1, and the caption stays "Command", where a
// missing key gives "Command1".
TEST(CommandPersistence, StoredValuesTheControlRefusesAreSkipped) {
  PropertyStore store;
  store.Write("FirstRun", int32_t{300}, std::string("1"));
  store.Write("FontColour", int32_t{0x7F000000}, std::string("0"));
  store.Write("Visible", int32_t{2}, std::string("1"));
  // A number under a key that holds text.
  store.Write("Caption", int32_t{5}, std::string("Command"));
  RecordingSurface surface;
  Command button(surface, surface);
  button.LoadProperties(store, DefaultCaptionFont());
  EXPECT_EQ(button.FirstRun(), 0);
  EXPECT_EQ(button.Label().colour, 0u);
  EXPECT_TRUE(button.BackgroundOpaque());
  EXPECT_EQ(button.Caption(), "Command");
}

// The match between text and numbers works in one direction: the number 1 equals a default of text
// "1" and is dropped, but text "1" against the number 1 is stored. It also covers just one and
// zero, so -1 against "1" is stored, while -1 against the number -1 is an ordinary equal pair.
TEST(PropertyStore, DefaultsAreNotStoredAndTextOneAndZeroEqualNumbers) {
  struct Case {
    PropertyValue value;
    PropertyValue defaultValue;
    bool stored;
  } cases[] = {
      {int32_t{1}, std::string("1"), false},
      {int32_t{0}, std::string("0"), false},
      {int32_t{0}, std::string("1"), true},
      {int32_t{-1}, std::string("1"), true},
      {int32_t{-1}, int32_t{-1}, false},
      {std::string("1"), int32_t{1}, true},
      {std::string("Command"), std::string("Command"), false},
      {std::string("Command1"), std::string("Command"), true},
      {DefaultCaptionFont(), DefaultCaptionFont(), false},
      {OtherFont(), DefaultCaptionFont(), true},
  };
  int i = 0;
  for (const Case& c : cases) {
    PropertyStore store;
    store.Write("Key", c.value, c.defaultValue);
    EXPECT_EQ(store.Has("Key"), c.stored) << i;
    // Unlike any value in the table, so getting it back means that nothing was stored.
    const PropertyValue missing = std::string("missing");
    EXPECT_TRUE(store.Read("Key", missing) == (c.stored ? c.value : missing)) << i;
    ++i;
  }
}

// Writing a default erases the key and does not merely skip the write; otherwise the old "A" would
// be loaded again later. The other key is untouched.
TEST(PropertyStore, WritingTheDefaultDropsAnEarlierValue) {
  PropertyStore store;
  store.Write("Caption", std::string("A"), std::string("Command"));
  store.Write("Visible", int32_t{0}, std::string("1"));
  store.Write("Caption", std::string("Command"), std::string("Command"));
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"Visible"});
  EXPECT_EQ(std::get<std::string>(store.Read("Caption", std::string("Command1"))), "Command1");
}

}  // namespace
