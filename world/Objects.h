#pragma once
// The game world's object classes.
#include "world/BasicObject.h"
#include "world/Effects.h"
#include "world/GameState.h"
#include "world/Missiles.h"
#include "world/Nasties.h"
#include "world/Particles.h"
#include "world/Payloads.h"
#include "world/Pods.h"
#include "world/Powerups.h"
#include "world/ScriptEvents.h"
#include "world/Ship.h"
#include "world/Weapons.h"
