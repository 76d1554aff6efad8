#pragma once

#include "frame/UForm.h"

class QPlainTextEdit;

// The guide to diluting in practice: fixed, read-only text.
class TFrmRakiaManual : public TForm {
    Q_OBJECT
public:
    explicit TFrmRakiaManual(TFormFactor form, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
};

extern TFrmRakiaManual* FrmRakiaManual;
