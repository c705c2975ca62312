#pragma once

// The sounds of a scene that belong to no unit.

#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Zelkova {

struct AfterActionReportShownMessage;

/// Plays the loading, victory and defeat stings on its object's audio source.
class UIAudio : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIAudio>& type);

    /// In place of whatever it is playing. None is ignored.
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);

private:
    void OnFirstFrame() override;
    void HandleSceneChanging();
    void HandleReportShown(const AfterActionReportShownMessage& message);
    engine::Routine PlayAfter(std::shared_ptr<engine::AudioClip> clip, float delay);

    std::shared_ptr<engine::AudioClip> _loadingClip;
    std::shared_ptr<engine::AudioClip> _victoryClip;
    std::shared_ptr<engine::AudioClip> _defeatClip;
    engine::Ref<engine::AudioSource> _source;
};

/// Brings in the music for the player's death, and takes it out when the scene changes.
class MusicManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MusicManager>& type);

    /// Starts a silent source unless the fade is to 0, and stops it at the end of a fade to 0.
    static engine::Routine Fade(engine::Ref<engine::AudioSource> source, float fromVolume,
                                float toVolume, float seconds);

private:
    void OnFirstFrame() override;
    void HandlePlayerKilled();
    void HandleSceneChanging();

    engine::Ref<engine::AudioSource> _devicePlayerDeathMusic;
};

/// Holds its object's sound at full volume for half of `_duration` and fades it over the rest.
class FadeOutSound : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FadeOutSound>& type);

private:
    void OnFirstFrame() override;
    engine::Routine FadeOut(engine::Ref<engine::AudioSource> source);

    float _duration = 0.0f;
};

/// Plays its object's audio source at every activation.
class PlaySoundOnActivate : public engine::Component {
    void OnActivated() override;
};

/// Plays one of its object's audio sources at every activation.
class PlayRandomAudioOnActivate : public engine::Component {
    void OnActivated() override;
};

} // namespace Zelkova
