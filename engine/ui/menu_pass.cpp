#include "engine/ui/menu_pass.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/base/settings.h"
#include "engine/render/ambience.h"
#include "engine/render/crossfade.h"
#include "engine/render/effect_layers.h"
#include "engine/render/font.h"
#include "engine/render/frame.h"
#include "engine/render/texture_slot.h"
#include "engine/render/textures.h"
#include "engine/ui/dialog.h"
#include "engine/ui/menu.h"
#include "engine/ui/player_settings.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

constexpr int kAdvance = 10;  // the font's fixed advance
// The page area: the lower 384 pixels of the window, where the buttons,
// rows and back button lie; the panel is centred on it.
constexpr int kPageAreaCentre = 192;
constexpr int kTitleBaseline = 296;  // above the bottom, for the list pages
constexpr int kRowTextLeft = 200;    // left of the centre: the label column
constexpr int kRowNumberLeft = 236;  // left of the centre: the slot number
constexpr int kLabelColumns = 44;    // the label column's width in characters

struct Rgba {
  float r, g, b, a;
};
constexpr Rgba kTextColour = {0.86f, 0.80f, 0.64f, 1};
constexpr Rgba kBrightColour = {1.00f, 0.96f, 0.80f, 1};
constexpr Rgba kDimColour = {0.46f, 0.44f, 0.40f, 1};
constexpr Rgba kTitleColour = {0.95f, 0.82f, 0.52f, 1};
constexpr Rgba kGoldColour = {0.78f, 0.66f, 0.43f, 1};

void SetColour(const Rgba& c, float alpha = 1) { glColor4f(c.r, c.g, c.b, c.a * alpha); }

void FrameRect(int left, int top, int right, int bottom) {
  FillWindowRect(left, top, right, top + 1);
  FillWindowRect(left, bottom - 1, right, bottom);
  FillWindowRect(left, top, left + 1, bottom);
  FillWindowRect(right - 1, top, right, bottom);
}

// A slot's picture at (left, top) scaled to width x height, y from the top.
// The logo's slot is marked unloaded when the later slots are created, but
// keeps its picture; a background that fails to load leaves the one before.
void DrawPicture(int slot, int left, int top, int width, int height) {
  const TextureSlot* entry = GetTextureSlot(slot);
  if (entry == nullptr || entry->textureSize <= 0 || entry->width <= 0) return;
  if (!entry->loaded && slot != SLOT_LOGO) return;
  const float s = float(entry->width) / float(entry->textureSize);
  const float t = float(entry->height) / float(entry->textureSize);
  const int window = GetSettings().height;
  BindSlot(slot);
  glBegin(GL_QUADS);
  glTexCoord2f(0, t);
  glVertex2i(left, window - top - height);
  glTexCoord2f(s, t);
  glVertex2i(left + width, window - top - height);
  glTexCoord2f(s, 0);
  glVertex2i(left + width, window - top);
  glTexCoord2f(0, 0);
  glVertex2i(left, window - top);
  glEnd();
}

// A picture at its own size, centred on (x, y).
void DrawPictureCentred(int slot, int x, int y) {
  const TextureSlot* entry = GetTextureSlot(slot);
  if (entry == nullptr || !entry->loaded) return;
  DrawPicture(slot, x - entry->width / 2, y - entry->height / 2, entry->width, entry->height);
}

void DrawCentredText(int centre, int baseline, const char* text) {
  const int length = int(std::strlen(text));
  DrawText(centre - length * kAdvance / 2, baseline, SLOT_FONT, "%s", text);
}

// The background: the menu's picture (or the logo) covering the window,
// and over a picture of the game's own the clouds drifting.
void DrawBackdrop() {
  const Settings& settings = GetSettings();
  if (Menu().background[0] != '\0') DrawCloudLayer(Colour{CloudColour(0).r, CloudColour(0).g, CloudColour(0).b, 0.5f});
  Begin2D();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const TextureSlot* entry = GetTextureSlot(SLOT_LOGO);
  if (entry != nullptr && entry->width > 0 && entry->height > 0) {
    const float scale = std::max(float(settings.width) / float(entry->width),
                                 float(settings.height) / float(entry->height));
    const int width = int(float(entry->width) * scale);
    const int height = int(float(entry->height) * scale);
    // Over the clouds the picture's own transparency lets them through.
    glColor4f(1, 1, 1, Menu().background[0] != '\0' ? 0.85f : 1.0f);
    DrawPicture(SLOT_LOGO, (settings.width - width) / 2, (settings.height - height) / 2, width, height);
  }
  End2D();
}

bool ItemEnabled(int item) {
  const MenuRecord& menu = Menu();
  switch (item) {
    case ITEM_RESUME:
    case ITEM_SAVE: return menu.game_in_progress;
    case ITEM_LOAD:
      for (int slot = 1; slot <= kMenuListSlots; ++slot)
        if (menu.slot_exists[slot]) return true;
      return false;
    default: return true;
  }
}

void DrawMainPage(int height, int centre) {
  const MenuRecord& menu = Menu();
  for (int item = ITEM_RESUME; item <= ITEM_QUIT; ++item) {
    const int i = 6 - item;  // counted from the bottom
    const int middle = height - 90 - 36 * (i - 1);
    const int slot = kMenuPictureFirstSlot + 1 + item;
    const bool enabled = ItemEnabled(item);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, enabled ? 1.0f : 0.35f);
    DrawPictureCentred(slot, centre, middle);
    if (enabled && menu.highlight == item) {
      // Lit: the button added onto itself.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glColor4f(1, 0.92f, 0.75f, 0.45f);
      DrawPictureCentred(slot, centre, middle);
    }
  }
}

void DrawBackButton(int height, int centre) {
  const bool lit = Menu().highlight == ITEM_RESUME;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0.08f, 0.10f, 0.18f, 0.92f);
  FillWindowRect(centre - 64, height - 104, centre + 64, height - 72);
  SetColour(kGoldColour, lit ? 1.0f : 0.8f);
  FrameRect(centre - 64, height - 104, centre + 64, height - 72);
  SetColour(lit ? kBrightColour : kTextColour);
  DrawCentredText(centre, height - 81, "Back");
}

// Row j of 0-10 counted from the bottom: item 16 - j.
int RowBaseline(int height, int item) { return height - 111 - 16 * (16 - item); }

void DrawRowHighlight(int height, int centre, int item) {
  const int j = 16 - item;
  glColor4f(kGoldColour.r, kGoldColour.g, kGoldColour.b, 0.22f);
  FillWindowRect(centre - 240, height - 126 - 16 * j, centre + 240, height - 110 - 16 * j);
}

// A label cut to the column with an ellipsis, so no row runs past the
// panel.
void FitLabel(const char* label, char (&out)[kLabelColumns + 1]) {
  const std::size_t length = std::strlen(label);
  if (length <= std::size_t(kLabelColumns)) {
    std::snprintf(out, sizeof out, "%s", label);
    return;
  }
  std::snprintf(out, sizeof out, "%.*s...", kLabelColumns - 3, label);
}

void DrawSlotRows(int height, int centre, bool saving) {
  const MenuRecord& menu = Menu();
  for (int item = ITEM_FIRST_ROW; item <= ITEM_LAST_ROW; ++item) {
    const int slot = item == ITEM_FIRST_ROW ? 11 : item - ITEM_FIRST_ROW;
    const bool exists = menu.slot_exists[slot];
    const bool usable = saving ? item != ITEM_FIRST_ROW : exists;
    const bool lit = usable && menu.highlight == item;
    if (lit) DrawRowHighlight(height, centre, item);
    const int baseline = RowBaseline(height, item);
    SetColour(!usable ? kDimColour : lit ? kBrightColour : kTextColour);
    if (slot == 11)
      DrawText(centre - kRowNumberLeft, baseline, SLOT_FONT, " Q");
    else
      DrawText(centre - kRowNumberLeft, baseline, SLOT_FONT, "%2d", slot);
    char label[kLabelColumns + 1];
    FitLabel(exists ? menu.slot_labels[slot] : saving ? "empty" : "-", label);
    if (exists && label[0] == '\0') std::snprintf(label, sizeof label, "saved game");
    if (!exists) SetColour(kDimColour);
    DrawText(centre - kRowTextLeft, baseline, SLOT_FONT, "%s", label);
  }
}

void DrawSettingsRows(int height, int centre) {
  const MenuRecord& menu = Menu();
  // Label and value make one fixed-width line, centred.
  const int left = centre - (21 + 8) * kAdvance / 2;
  for (int row = 0; row < kSettingsRows; ++row) {
    const int item = ITEM_FIRST_ROW + row;
    const bool lit = menu.highlight == item;
    if (lit) DrawRowHighlight(height, centre, item);
    SetColour(lit ? kBrightColour : kTextColour);
    DrawText(left, RowBaseline(height, item), SLOT_FONT, "%s%s", SettingsRowLabel(row), SettingsRowValue(row));
  }
}

void DrawListPage(int height, int centre, const char* title) {
  SetColour(kTitleColour);
  DrawCentredText(centre, height - kTitleBaseline, title);
  glColor4f(kGoldColour.r, kGoldColour.g, kGoldColour.b, 0.5f);
  FillWindowRect(centre - 200, height - 290, centre + 200, height - 289);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  switch (Menu().page) {
    case PAGE_LOAD: DrawSlotRows(height, centre, false); break;
    case PAGE_SAVE: DrawSlotRows(height, centre, true); break;
    default: DrawSettingsRows(height, centre); break;
  }
  DrawBackButton(height, centre);
}

}  // namespace

void DrawMenuPass(const FrameView& view) {
  const Settings& settings = GetSettings();
  const int height = settings.height;
  const int centre = settings.width / 2;
  DrawBackdrop();
  Begin2D();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const int page = Menu().page;
  if (page != PAGE_NONE) {
    glColor4f(1, 1, 1, 1);
    DrawPictureCentred(kMenuPictureFirstSlot, centre, height - kPageAreaCentre);
  }
  switch (page) {
    case PAGE_MAIN: DrawMainPage(height, centre); break;
    case PAGE_LOAD: DrawListPage(height, centre, "Load a saved game"); break;
    case PAGE_SAVE: DrawListPage(height, centre, "Save the game"); break;
    case PAGE_SETTINGS: DrawListPage(height, centre, "Settings"); break;
    default: break;
  }
  glColor4f(1, 1, 1, 1);
  DrawCrossFade();
  End2D();
  if (view.state == CHOICE_VIEW) DrawDialogLines();
}

}  // namespace kestrum
