// The script classes "StateTransition" and "StateMachine", with the
// methods "Goto" and "State".
#pragma once

void InitializeStateMachineClasses();
