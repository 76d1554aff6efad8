#pragma once

#include "frame/UCalcForm.h"

#include <cstdint>

// What the window is asked for: sugar for wine or salt for a pickling brine. None until the
// menu first chooses.
enum class TSoluteMode : std::int32_t { None = 0, Sugar = 1, Brine = 2 };

// Sugar for wine or salt for a pickling brine: the solute that makes a desired percentage of
// the solution. The mode changes only the words on the screen.
class TFrmVinoTurshiaCalc : public TCalcForm {
    Q_OBJECT
public:
    explicit TFrmVinoTurshiaCalc(TFormFactor form, QWidget* parent = nullptr);

    TSoluteMode WhatCalc = TSoluteMode::None;

    // Chooses the mode. An open window takes the new mode's texts at once; a hidden one takes
    // them when it is next shown. Whenever the texts change to the other mode, every field goes
    // back to 0, so that no figure of one mode shows under the other's captions; shown again
    // in the same mode, the window keeps what the user left in it.
    void SetMode(TSoluteMode whatCalc);

    QLabel* LTitle = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LVoda = nullptr;
    QLabel* LProcent = nullptr;
    TNumberBox* EdVoda = nullptr;
    TNumberBox* EdProcent = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* LKolichestvo = nullptr;
    TNumberBox* EdResultKol = nullptr;

public slots:
    void Button1Click();
    void FormShow();

private:
    void ApplyModeTexts();

    // The mode whose texts the window shows; None before it is first shown.
    TSoluteMode shownMode_ = TSoluteMode::None;
};

extern TFrmVinoTurshiaCalc* FrmVinoTurshiaCalc;
