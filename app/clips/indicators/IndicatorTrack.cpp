/*
 * Loops a silent pointer timeline over one segment: at a segment's end it stops, then replays from
 * the shared label unless its form, the loop flag or the pager's page forbids it.
 */
#include "clips/indicators/IndicatorTrack.h"

#include "AppClasses.h"
#include "Tiravel.h"
#include "clips/recitation/RecitationTrack.h"

IndicatorTrack::IndicatorTrack(const rt::ClipInit& init) : MovieClip(init) {
    addFrameScript(1, [this] { stop(); });
    addTrackScripts(*this, [this](rt::EndForm form) { segmentEnd(form); });
}

void IndicatorTrack::segmentEnd(rt::EndForm form) {
    stop();
    if (form == rt::EndForm::StopOnly || !Tiravel::LOOPING) return;
    bool gameTest = form == rt::EndForm::GamePageReplay || form == rt::EndForm::AlphabetReplay;
    if (gameTest && RecitationTrack::pagerOnGamePage()) return;
    // With FRAME_STR at "_07", the replay starts from the frame labelled _07.
    gotoAndPlay(Tiravel::FRAME_STR);
}

[[maybe_unused]] static const bool kIndicatorTrackRegistered = app::AppClasses::addFactory(
    rt::ClassRegistry::kIndicatorTrack,
    [](const rt::ClipInit& i) -> std::shared_ptr<rt::MovieClip> { return std::make_shared<IndicatorTrack>(i); });
TIRAVEL_REGISTER(IndicatorTrack);
