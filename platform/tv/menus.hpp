// Menus and the status line.
//
// A menu bar is built from submenus and items joined with "+":
//
//   new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) +
//                       *new TMenuItem("~O~pen", cmOpen, kbF3, hcNoContext, "F3") +
//                       newLine() +
//                       *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X") +
//                   *new TSubMenu("~H~elp", kbAltH) + ...);
//
// F10 (cmMenu) highlights the bar; Alt and an item's hot letter, or the
// submenu's key, opens that submenu; the arrows move, Enter or the hot
// letter chooses; Esc or a click outside closes.  While the menus are
// closed, an item's key gives its command.  An item whose command is
// disabled is shown grey and cannot be chosen.  The chosen command is put
// as the next event.
//
// The status line shows the items of the status definition whose range of
// help contexts holds the help context of the view that takes events now;
// an item's key (labelled or not) gives its command while the command is
// enabled.
#pragma once

#include <string>

#include "tv/views.hpp"

namespace tv {

class TMenu;

class TMenuItem {
  public:
    TMenuItem(const std::string& name, uint16_t command, uint16_t keyCode,
              uint16_t helpCtx = hcNoContext, const std::string& param = "", TMenuItem* next = nullptr);
    TMenuItem(const std::string& name, uint16_t keyCode, TMenu* subMenu, uint16_t helpCtx = hcNoContext,
              TMenuItem* next = nullptr);
    virtual ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;
    void append(TMenuItem* aNext);
    bool isSeparator() const { return name.empty(); }
    // Disabled by its flag or by its command.
    bool isDisabled() const;

    TMenuItem* next = nullptr;
    std::string name;   // with "~" marks; empty for a separator line
    uint16_t command = 0;
    bool disabled = false;
    uint16_t keyCode = 0;
    uint16_t helpCtx = hcNoContext;
    std::string param;  // the key text shown at the right
    TMenu* subMenu = nullptr;
};

// A separator line.
TMenuItem& newLine();

class TSubMenu : public TMenuItem {
  public:
    TSubMenu(const std::string& name, uint16_t keyCode, uint16_t helpCtx = hcNoContext);
};

// Appends an item to the last submenu of the chain `s`.
TSubMenu& operator+(TSubMenu& s, TMenuItem& i);
// Appends a submenu behind the chain `s1`.
TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2);

class TMenu {
  public:
    TMenu() = default;
    explicit TMenu(TMenuItem& itemList) : items(&itemList), deflt(&itemList) {}
    TMenu(TMenuItem& itemList, TMenuItem& theDefault) : items(&itemList), deflt(&theDefault) {}
    ~TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;
    TMenuItem* items = nullptr;
    TMenuItem* deflt = nullptr;
};

class TMenuView : public TView {
  public:
    TMenuView(const TRect& bounds, TMenu* aMenu = nullptr, TMenuView* aParent = nullptr);
    // The menu's loop: the chosen command, 0 when it closed without one.
    uint16_t execute() override;
    // The item of this menu with hot letter `ch`.
    TMenuItem* findItem(uint8_t ch) const;
    virtual TRect getItemRect(const TMenuItem* item) const;
    uint16_t getHelpCtx() const override;
    const TPalette* getPalette() const override;
    void handleEvent(TEvent& event) override;
    // The item with `keyCode` anywhere in the menu tree.
    TMenuItem* hotKey(uint16_t keyCode) const;

    TMenuView* parentMenu = nullptr;
    TMenu* menu = nullptr;
    TMenuItem* current = nullptr;

  protected:
    // How a submenu's loop ended, for the menu that opened it.
    enum class Exit { None, Left, Right, Alt, Mouse, CloseAll };
    virtual bool horizontal() const { return false; }
    // The item under a point of the view, nullptr when none.
    TMenuItem* itemAt(TPoint local) const;
    // Opens the submenu of the current item; its result and how it ended.
    uint16_t openSubMenu(Exit& how, uint16_t& altKey);
    // Opens the current item's submenu from a box: true when this box's
    // loop ends too (a command was chosen, or the menus close or move).
    bool openNested(uint16_t& result);
    void moveCurrent(bool forwards);

    Exit exit_ = Exit::None;
    uint16_t exitKey_ = 0;
    bool autoOpen_ = false;
    TEvent startEvent_;  // an event the loop starts with (a click on the bar)
    bool hasStart_ = false;
};

class TMenuBar : public TMenuView {
  public:
    TMenuBar(const TRect& bounds, TMenu* aMenu);
    TMenuBar(const TRect& bounds, TSubMenu& aMenu);
    ~TMenuBar() override;
    void draw() override;
    TRect getItemRect(const TMenuItem* item) const override;
    void handleEvent(TEvent& event) override;

  protected:
    bool horizontal() const override { return true; }

  private:
    void run(TMenuItem* item, bool open, const TEvent* start);
};

class TMenuBox : public TMenuView {
  public:
    // A box at the top left of `bounds`, as large as its items need, moved
    // into its owner when it would stand out.
    TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu);
    void draw() override;
    TRect getItemRect(const TMenuItem* item) const override;
    // A pop-up menu owns its TMenu when it is made with this flag.
    bool ownsMenu = false;
    ~TMenuBox() override;
};

// ---- status line

class TStatusItem {
  public:
    TStatusItem(const std::string& text, uint16_t keyCode, uint16_t command, TStatusItem* next = nullptr);
    TStatusItem* next;
    std::string text;  // empty: a key without a label
    uint16_t keyCode;
    uint16_t command;
};

class TStatusDef {
  public:
    TStatusDef(uint16_t min, uint16_t max, TStatusItem* items = nullptr, TStatusDef* next = nullptr);
    TStatusDef* next;
    uint16_t min, max;
    TStatusItem* items;
};

// Appends an item to the last definition of the chain.
TStatusDef& operator+(TStatusDef& s1, TStatusItem& s2);
TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2);

class TStatusLine : public TView {
  public:
    TStatusLine(const TRect& bounds, TStatusDef& aDefs);
    ~TStatusLine() override;
    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    // A text shown behind the items for a help context.
    virtual const char* hint(uint16_t aHelpCtx);
    // The items for the help context of the view that takes events now.
    TStatusItem* currentItems() const;

    TStatusDef* defs;

  private:
    TStatusItem* itemAt(int x) const;
};

// The standard items of the File, Edit and Window menus, as a chain to go
// behind a submenu ("+"), with `next` after the last:
//   *new TSubMenu("~E~dit", kbAltE) + stdEditMenuItems() + newLine() + *new TMenuItem(...)
TMenuItem& stdFileMenuItems(TMenuItem* next = nullptr);
TMenuItem& stdEditMenuItems(TMenuItem* next = nullptr);
TMenuItem& stdWindowMenuItems(TMenuItem* next = nullptr);

}  // namespace tv
