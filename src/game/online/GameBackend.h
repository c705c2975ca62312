#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// The first of a run switches on its first child and stays for good; later ones remove themselves.
class GameBackendActivator : public engine::Component {
    void OnCreated() override;
};

/// A service of every scene. The client that it stands for is `engine::Online::Backend()`.
class GameBackendManager : public engine::Component {
    void OnCreated() override;
};

/// As `GameBackendActivator`, for the probe's host, except that later ones just do nothing.
class ProbeActivator : public engine::Component {
    void OnCreated() override;
};

} // namespace Zelkova

/// What a scene may put on the probe's host. None of these does anything.
namespace Corvid::Probe {

class RoutineRunner : public engine::Component {};
class ProbeNetworkNode : public engine::Component {};
class ProbeHost : public ProbeNetworkNode {};
class ProbeLogger : public engine::Component {};
class StatsBroadcaster : public engine::Component {};

} // namespace Corvid::Probe
