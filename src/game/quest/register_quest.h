/*
 * Declares the call that adds the quest components to the registry.
 */
#pragma once
namespace pq {
void register_quest_types();
}
