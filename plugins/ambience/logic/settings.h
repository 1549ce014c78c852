// The settings creators of the two effects (the program hands the parent
// widget in tProcParams.file and the effect's identity in intArg), and the
// child dialog they make: dialog 108 for smoke, 111 for highlights.
#pragma once
#include <QWidget>
#include <memory>
#include "ambience/logic/settings_model.h"
#include "sdk/procparams.h"

class CCurveEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class tObjectSet;

namespace ambience {

inline constexpr int IDD_SMOKE_SETTINGS = 108;
inline constexpr int IDD_HIGHLIGHT_SETTINGS = 111;
inline constexpr int IDC_FX_CREATE = 1000;
inline constexpr int IDC_FX_RECORDS = 1001;
inline constexpr int IDC_FX_COPY = 1002;
inline constexpr int IDC_FX_DELETE = 1003;
inline constexpr int IDC_FX_ASSIGN = 1004;
inline constexpr int IDC_FX_CURVE = 1005;
inline constexpr int IDC_FX_EDIT = 1006;
inline constexpr int IDC_FX_PROPERTIES = 1007;
inline constexpr int IDC_FX_LABEL = 1008;

class CEffectSettings : public QWidget {
public:
    CEffectSettings(QWidget* parent, int templateId, std::unique_ptr<tEffectModel> model, tObjectSet* objects,
                    tSystemRequest request);

    // The record shown (0 for none) and the property shown.
    uint32_t Record() const { return record_; }
    void ChooseRecord(int row);
    void ChooseProperty(int row);
    void Create();
    void Copy();
    void Delete();
    void Assign();

private:
    void FillRecords(uint32_t select);
    void ShowProperty();
    void EditChanged();

    std::unique_ptr<tEffectModel> model_;
    tObjectSet* objects_;
    std::vector<std::string> labels_;
    uint32_t record_ = 0;
    int property_ = 0;
    bool filling_ = false;
    QListWidget* records_;
    QListWidget* properties_;
    QLabel* label_;
    QLineEdit* edit_;
    CCurveEdit* curve_;
    QPushButton* copy_;
    QPushButton* delete_;
    QPushButton* assign_;
};

QWidget* CreateSmokeSettings(tProcParams* params);
QWidget* CreateHighlightSettings(tProcParams* params);

}  // namespace ambience
