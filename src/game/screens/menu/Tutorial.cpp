/*
 * Shows slides one at a time and plays their narration on one audio source. A slide that has come
 * in sends its clips up the object tree under the name "Narrate", and the tutorial plays them from
 * a routine, which the next slide's narration replaces. `_currentSlide` is empty until the
 * tutorial first opens with slides, and until then navigation does nothing in either direction.
 */
#include "game/screens/menu/Tutorial.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using namespace engine;

void TutorialSlideViewModel::Describe(TypeBuilder<TutorialSlideViewModel>& type) {
    type.Extends<ViewModel>().Setting("_narrationClips", &TutorialSlideViewModel::_narrationClips);
}

void TutorialSlideViewModel::HandleSegueComplete() {
    ViewModel::HandleSegueComplete();
    if (Object().IsActiveInHierarchy()) SendByNameUpward(Object(), "Narrate", _narrationClips);
}

void TutorialViewModel::Describe(TypeBuilder<TutorialViewModel>& type) {
    using Screen = TutorialViewModel;
    type.Extends<MenuScreen>()
        .Setting("_slides", &Screen::_slides)
        .Setting("_tutorialNarrationAudioSource", &Screen::_tutorialNarrationAudioSource)
        .Setting("_narrationInClip", &Screen::_narrationInClip)
        .Setting("_narrationOutClip", &Screen::_narrationOutClip)
        .Property("HasNext", &Screen::HasNext)
        .Property("HasPrevious", &Screen::HasPrevious)
        .Method("NavigateNext", &Screen::NavigateNext)
        .Method("NavigatePrevious", &Screen::NavigatePrevious)
        .Method("Narrate", &Screen::Narrate)
        .Method("StopNarration", &Screen::StopNarration);
}

void TutorialViewModel::Narrate(const NarrationClips& clips) {
    _narrationRoutine.Stop();
    if (_tutorialNarrationAudioSource) _narrationRoutine = StartRoutine(PlayInTurn(clips));
}

// The comparison keeps a late call from silencing a clip that has since taken the source. If
// `PlayInTurn` is waiting on the stopped clip, it goes on to the next one.
void TutorialViewModel::StopNarration(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* const source = _tutorialNarrationAudioSource;
    if (source && source->Clip() == clip) source->Stop();
}

void TutorialViewModel::HandleSegueComplete() {
    MenuScreen::HandleSegueComplete();
    if (!Object().IsActiveInHierarchy()) {
        // Stopped before the closing clip is set, or the routine would go on to its remaining
        // clips once that one ended.
        _narrationRoutine.Stop();
        const AudioSource* const source = _tutorialNarrationAudioSource;
        if (source && source->IsPlaying()) Play(_narrationOutClip);
        return;
    }

    if (_slides.empty()) return;
    // An earlier visit may have ended on any slide, so all are hidden before the first comes in.
    for (ViewModel* slide : _slides) {
        slide->Object().SetActive(false);
    }
    _currentSlide = 0;
    _slides.front()->Transition();
    AnnounceSlide();
}

void TutorialViewModel::OnFirstFrame() {
    MenuScreen::OnFirstFrame();
    Object().SetActive(false);
}

void TutorialViewModel::Navigate(int delta) {
    // With three slides and index 2, 2 + 1 < 3 is false, so a step forward is dropped and the
    // index stays in range.
    if (!(delta > 0 ? HasNext() : HasPrevious())) return;
    ViewModel& old = *_slides[*_currentSlide];
    *_currentSlide += delta;
    old.TransitionTo(_slides[*_currentSlide], delta < 0);
    AnnounceSlide();
}

void TutorialViewModel::AnnounceSlide() {
    RaisePropertyChanged("HasNext");
    RaisePropertyChanged("HasPrevious");
}

// The clips are taken by value because the coroutine outlives the call that starts it, and the
// opening clip goes into its own copy.
Routine TutorialViewModel::PlayInTurn(NarrationClips clips) {
    clips.insert(clips.begin(), _narrationInClip);
    for (const auto& clip : clips) {
        Play(clip);
        co_await While([&] { return _tutorialNarrationAudioSource->IsPlaying(); });
    }
    Play(_narrationOutClip);
}

void TutorialViewModel::Play(const std::shared_ptr<AudioClip>& clip) {
    _tutorialNarrationAudioSource->SetClip(clip);
    _tutorialNarrationAudioSource->Play();
}

} // namespace Zelkova
