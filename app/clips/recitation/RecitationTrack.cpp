/*
 * Turns a track's record into frame scripts and runs them. Once something starts the track at a
 * label, it plays to the next end frame, where segmentEnd either leaves it stopped or sends it
 * back to a label. LOOPING and FRAME_STR are shared by the whole app and read only at that moment,
 * so a change made while a segment plays decides what follows it.
 */
#include "clips/recitation/RecitationTrack.h"

#include <cassert>

#include "AppClasses.h"
#include "Tiravel.h"
#include "core/Sound.h"

void addTrackScripts(rt::MovieClip& track, const std::function<void(rt::EndForm)>& end) {
    const rt::TrackRecord* rec = track.track();
    if (!rec) return;
    assert(rec->forms.size() == rec->ends.size());
    // Frame 1 is skipped here and below because the track has its own script there; an end on it
    // could start a replay just as the track comes to rest.
    for (int f : rec->stops)
        if (f > 1) track.addFrameScript(f, [&track] { track.stop(); });
    // ends and forms are paired by index. Each script holds its own copy of `end` and its form,
    // since both must outlive this call.
    for (size_t i = 0; i < rec->ends.size(); ++i)
        if (rec->ends[i] > 1) track.addFrameScript(rec->ends[i], [end, form = rec->forms[i]] { end(form); });
}

RecitationTrack::RecitationTrack(const rt::ClipInit& init) : MovieClip(init) {
    // Without a record the flag stays false and no stops or ends are added, but the track still
    // rests on frame 1.
    if (const rt::TrackRecord* rec = track()) frame1StopsAllSound_ = rec->frame1StopsAllSound;
    addFrameScript(1, [this] { frame1(); });
    addTrackScripts(*this, [this](rt::EndForm form) { segmentEnd(form); });
}

void RecitationTrack::frame1() {
    stop();
    if (frame1StopsAllSound_) rt::SoundMixer::stopAll();
}

bool RecitationTrack::pagerOnGamePage() {
    Tiravel* doc = Tiravel::getInstance();
    if (!doc) return false;
    rt::MovieClip* pager = doc->pager();
    if (!pager) return false;
    auto label = pager->currentLabel();
    return label && *label == Tiravel::GAME_LABEL;
}

void RecitationTrack::segmentEnd(rt::EndForm form) {
    stop();
    if (form == rt::EndForm::StopOnly || !Tiravel::LOOPING) return;
    switch (form) {
    case rt::EndForm::StopAllReplay: Tiravel::stopAllSound(); break;
    case rt::EndForm::AlphabetReplay:
        // Silencing comes before the page test, so on the game page this form still cuts other
        // sounds, while GamePageReplay leaves them playing.
        Tiravel::stopAllSound();
        if (pagerOnGamePage()) return;
        break;
    case rt::EndForm::GamePageReplay:
        if (pagerOnGamePage()) return;
        break;
    case rt::EndForm::PlainReplay:
    case rt::EndForm::StopOnly: break;
    }
    // Read anew: the label last started anywhere in the app. A missing label
    // leaves the track where it stands; the runtime writes the debug line.
    gotoAndPlay(Tiravel::FRAME_STR);
}

// Registers the class under the registry's shared track key, besides its own name below; the
// constant exists only to run this during static initialisation.
[[maybe_unused]] static const bool kRecitationTrackRegistered = app::AppClasses::addFactory(
    rt::ClassRegistry::kRecitationTrack,
    [](const rt::ClipInit& i) -> std::shared_ptr<rt::MovieClip> { return std::make_shared<RecitationTrack>(i); });
TIRAVEL_REGISTER(RecitationTrack);
