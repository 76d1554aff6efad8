#pragma once

// Choosing from the main window's menu as a person does: a click on the menu button, then on the
// entry of the row.

#include "app/URakiaMain.h"

#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace GuiTest {

inline void ChooseFromMenu(int row) {
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    QTest::mouseClick(
        FrmRakiaMain->windowHandle(), Qt::LeftButton, {},
        FrmRakiaMain->sbMenu->mapTo(FrmRakiaMain, FrmRakiaMain->sbMenu->rect().center()));
    QVERIFY(menu->isVisible());
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                      menu->visualItemRect(menu->item(row)).center());
}

} // namespace GuiTest
