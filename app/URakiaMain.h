#pragma once

#include "app/UBuiltOnUse.h"
#include "frame/UForm.h"

#include <memory>
#include <span>

class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QWidget;
class QGraphicsDropShadowEffect;
class QKeyEvent;
class TBitmapAnimation;
class TFadeImage;
class TImageList;
class TLinkLabel;

// The main window: a title strip with the menu button, the drop-down menu that opens every
// other window, the cross-fading picture and the About box.
class TFrmRakiaMain : public TForm {
    Q_OBJECT
public:
    explicit TFrmRakiaMain(TFormFactor form, QWidget* parent = nullptr);
    ~TFrmRakiaMain() override;

    std::unique_ptr<TImageList> ImageList;
    QFrame* ToolBar1;
    QLabel* Label5;
    QToolButton* sbMenu;
    // Built when the menu first opens, with its entries.
    TBuiltOnUse<QListWidget> LBMainMenu;
    QGraphicsDropShadowEffect* ShadowEffect3 = nullptr;
    // Built when it first opens, with the dimming layer beneath it (DialogFon) and its parts.
    TBuiltOnUse<QFrame> DialogAbout;
    QFrame* ToolBar2 = nullptr;
    QLabel* LabelAbout = nullptr;
    QWidget* Layout4 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QGraphicsDropShadowEffect* ShadowEffect10 = nullptr;
    QWidget* Layout5 = nullptr;
    QLabel* LVersion = nullptr;
    QLabel* LCopyright = nullptr;
    TLinkLabel* TextEmail = nullptr;
    TLinkLabel* TextURL = nullptr;
    QWidget* DialogFon = nullptr;
    TFadeImage* Image1;
    TBitmapAnimation* BitmapAnimation1;

    // The mail link that the e-mail line opens.
    static QString MailLink();

public slots:
    void FormShow();
    void sbMenuClick();
    void LBMainMenuExit();
    void LBMainMenuItemClick(QListWidgetItem* item);
    void TextEmailClick();
    void TextURLClick();
    void SpeedButton2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct MenuEntry;
    // The menu's entries in menu order, each with what choosing it does.
    static std::span<const MenuEntry> MenuEntries();

    void CreateTitleBar();
    QListWidget* CreateMenu();
    QFrame* CreateAboutBox();
    void CreateAboutTitle(QFrame* about);
    void CreateAboutLines(QFrame* about);
    void CreateAboutButton(QFrame* about);
    void NameAboutBox(QFrame* about);
    bool AboutShown() const;
    void CreatePicture();
    void CreateKeys();
    void PlaceMenu(QListWidget* menu);
    // Whether the entry's text, in that font, is shown whole beside its icon.
    bool MenuTextFits(const QListWidgetItem* entry, const QFont& font) const;
    // The entries' font, narrowed where the style's face would cut an entry short. Done when the
    // menu first opens: a run that never opens it loads no narrower face.
    void FitMenuFont();
    // The menu list's size where the window has room for it.
    QSize MenuBox(QListWidget* menu) const;
    void OpenAbout();
    // The About box stays in the middle of the window, however the window is resized.
    void CentreAbout();
    void ToggleMenuFromKeyboard();
    void ReturnFocusToMenuButton();
    bool MenuKeyPress(QKeyEvent* event);
    bool ButtonKeyPress(QToolButton* button, const QKeyEvent* event);

    bool menuFontFitted_ = false;
};

extern TFrmRakiaMain* FrmRakiaMain;
