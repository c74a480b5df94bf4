#pragma once
// The level's timed events, triggered by the camera's forward position.

class TBaseGameScriptEvent {
public:
    virtual ~TBaseGameScriptEvent() = default;
    float TriggerZ = 0;
};
