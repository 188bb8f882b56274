#pragma once
// The generation run: turns the directory selection that the start routine
// prepared (lauf_auftrag) into clones, thumbnails and pages.
namespace galvora {

// Runs the whole generation on the calling thread and returns when the run
// has ended, completed or been cancelled. It makes the run object (run.h)
// from the order the start routine set, hands it down through every phase
// and leaves what the run made for its caller (laufergebnis); what else it
// reported went through the run port and message boxes.
void erzeugung_durchfuehren();

}  // namespace galvora
