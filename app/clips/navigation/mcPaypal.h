#pragma once
// The donation form: six amounts in one radio group and a submit button that
// opens the payment service's hosted-button page with the chosen amount.
#include <memory>
#include <string>

#include "core/Clip.h"
#include "core/Event.h"
#include "core/RadioButtonGroup.h"

class mcPaypal : public rt::MovieClip {
public:
    explicit mcPaypal(const rt::ClipInit& init);

    static constexpr const char* kDefaultAmount = "10 USD";
    static constexpr const char* kGroupName = "colorGrp";

    // The donation request for an amount.
    static std::string requestURL(const std::string& amount);

    void clickHandler(rt::Event& e);
    void submitHandler(rt::Event& e);
    void closeHandler(rt::Event& e);

    std::string strDonate = kDefaultAmount;
    std::shared_ptr<rt::RadioButtonGroup> rbGrp;

private:
    void frame1();
};
