/*
 * Declares the dilution window, with public pointers through which other code can fill in its
 * fields and read the water.
 */
#pragma once

#include "frame/UCalcForm.h"

// Dilution: the litres of water that bring a batch down to a desired strength.
class TFrmVelbomat : public TCalcForm {
    Q_OBJECT
public:
    explicit TFrmVelbomat(TFormFactor form, QWidget* parent = nullptr);

    // Null until the constructor body fetches them from the base class. The class neither creates
    // nor deletes these controls itself.
    QScrollArea* VertScrollBox1 = nullptr;
    QWidget* Layout1 = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelAlkGrad = nullptr;
    QLabel* Label1 = nullptr;
    TNumberBox* IZAlkGrad = nullptr;
    TNumberBox* IzKol = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label2 = nullptr;
    TNumberBox* JelAlkGrad = nullptr;
    QWidget* Panel1 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label3 = nullptr;
    TNumberBox* KolVod = nullptr;

public slots:
    // Connected to the clicked signal of Button1, which is inherited.
    void Button1Click();
};

extern TFrmVelbomat* FrmVelbomat;
