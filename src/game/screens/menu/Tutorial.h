#pragma once

#include "game/screens/menu/MenuScreen.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Zelkova {

using NarrationClips = std::vector<std::shared_ptr<engine::AudioClip>>;

/// Has the tutorial narrate it once it has come in.
class TutorialSlideViewModel : public ViewModel {
public:
    static void Describe(engine::TypeBuilder<TutorialSlideViewModel>& type);

    void HandleSegueComplete() override;

private:
    NarrationClips _narrationClips;
};

/// A row of narrated slides, begun afresh each time it is opened.
class TutorialViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<TutorialViewModel>& type);

    bool HasNext() const { return _currentSlide && *_currentSlide + 1 < std::ssize(_slides); }
    bool HasPrevious() const { return _currentSlide && *_currentSlide > 0; }
    void NavigateNext() { Navigate(1); }
    void NavigatePrevious() { Navigate(-1); }
    /// Plays the clips between the opening and the closing one, in place of any narration before.
    void Narrate(const NarrationClips& clips);
    /// If that is the clip being played.
    void StopNarration(const std::shared_ptr<engine::AudioClip>& clip);

    void HandleSegueComplete() override;

private:
    void OnFirstFrame() override;
    void Navigate(int delta);
    void AnnounceSlide();
    engine::Routine PlayInTurn(NarrationClips clips);
    void Play(const std::shared_ptr<engine::AudioClip>& clip);

    std::vector<engine::Ref<ViewModel>> _slides;
    /// Outside its object, so that the closing clip outlasts the screen.
    engine::Ref<engine::AudioSource> _tutorialNarrationAudioSource;
    std::shared_ptr<engine::AudioClip> _narrationInClip;
    std::shared_ptr<engine::AudioClip> _narrationOutClip;

    std::optional<int> _currentSlide;
    engine::RoutineHandle _narrationRoutine;
};

} // namespace Zelkova
