// What the two effect settings dialogs do to the records, apart from their
// widgets: the record list, Create, Copy, Delete and Assign, the property
// list and each property's text or curve of key points.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "ambience/logic/effects.h"

class tObjectSet;

namespace ambience {

// One point of a property's curve: x along the record's axis (ticks or key
// positions), y the value.
struct tCurvePoint {
    double x;
    double y;
};

struct tCurveRange {
    double xMin, xMax, yMin, yMax;
};

class tEffectModel {
public:
    virtual ~tEffectModel() = default;

    // The identity word of the effect's render procedures (32 smoke, 38 highlight).
    virtual uint32_t Identity() const = 0;
    // The first entry of the record list ("< Select ... >").
    virtual const char* NoRecordText() const = 0;
    virtual const char* Branch() const = 0;  // language branch of the labels; "" none
    // The records as (name, id), in list order.
    virtual std::vector<std::pair<std::string, uint32_t>> Records() const = 0;
    // Create and Copy return the new record's id; Delete frees it.
    virtual uint32_t Create() = 0;
    virtual uint32_t Copy(uint32_t id) = 0;
    virtual void Delete(uint32_t id) = 0;

    // Property names and labels, in list order.
    virtual std::vector<std::string> Properties() const = 0;
    virtual std::vector<std::string> Labels() const = 0;
    // A property shown in the edit (else in the curve editor); <Expansion>
    // shows both.
    virtual bool UsesEdit(int property) const = 0;
    virtual bool UsesCurve(int property) const = 0;
    virtual std::string Text(uint32_t id, int property) const = 0;
    // Applies the edit's text at once; false when it was ignored.
    virtual bool SetText(uint32_t id, int property, const std::string& text) = 0;
    virtual tCurveRange Range(uint32_t id, int property) const = 0;
    virtual std::vector<tCurvePoint> Curve(uint32_t id, int property) const = 0;
    virtual void SetPoint(uint32_t id, int property, int index, double x, double y) = 0;

    // The record the selected objects of the effect share (0 when none or
    // when they differ); Assign binds the selected objects to a record.
    uint32_t SharedRecord(const tObjectSet* objects) const;
    void Assign(tObjectSet* objects, uint32_t id) const;
};

class tSmokeModel final : public tEffectModel {
public:
    explicit tSmokeModel(tEffects& effects) : e_(effects) {}
    uint32_t Identity() const override;
    const char* NoRecordText() const override { return "< Select one Mashine >"; }
    const char* Branch() const override { return "Quillon\\Rendering\\Smoke generator"; }
    std::vector<std::pair<std::string, uint32_t>> Records() const override;
    uint32_t Create() override;
    uint32_t Copy(uint32_t id) override;
    void Delete(uint32_t id) override;
    std::vector<std::string> Properties() const override;
    std::vector<std::string> Labels() const override;
    bool UsesEdit(int property) const override;
    bool UsesCurve(int property) const override;
    std::string Text(uint32_t id, int property) const override;
    bool SetText(uint32_t id, int property, const std::string& text) override;
    tCurveRange Range(uint32_t id, int property) const override;
    std::vector<tCurvePoint> Curve(uint32_t id, int property) const override;
    void SetPoint(uint32_t id, int property, int index, double x, double y) override;

private:
    tEffects& e_;
};

class tHighlightModel final : public tEffectModel {
public:
    explicit tHighlightModel(tEffects& effects) : e_(effects) {}
    uint32_t Identity() const override;
    const char* NoRecordText() const override { return "< Select Highlight >"; }
    const char* Branch() const override { return ""; }
    std::vector<std::pair<std::string, uint32_t>> Records() const override;
    uint32_t Create() override;
    uint32_t Copy(uint32_t id) override;
    void Delete(uint32_t id) override;
    std::vector<std::string> Properties() const override;
    std::vector<std::string> Labels() const override;
    bool UsesEdit(int property) const override;
    bool UsesCurve(int property) const override;
    std::string Text(uint32_t id, int property) const override;
    bool SetText(uint32_t id, int property, const std::string& text) override;
    tCurveRange Range(uint32_t id, int property) const override;
    std::vector<tCurvePoint> Curve(uint32_t id, int property) const override;
    void SetPoint(uint32_t id, int property, int index, double x, double y) override;

private:
    tEffects& e_;
};

}  // namespace ambience
