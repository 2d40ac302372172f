/*
 * Holds the one hook table that the whole process shares.
 */
#include "app/runner/ScenarioHooks.h"

ScenarioHooks& ScenarioHooks::Installed() {
    static ScenarioHooks hooks;
    return hooks;
}
