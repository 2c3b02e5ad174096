/*
 * Empty overrides that keep WorkerController's own Start and Update from running.
 */
#include "game/people/MassageWorkerController.h"

void MassageWorkerController::Start() {}

void MassageWorkerController::Update() {}
