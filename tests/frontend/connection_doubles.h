// Test doubles of the phone connection and connection options components, served through COM
// from the test process itself. Each records its calls as "slot arguments" lines.
#pragma once

#include <string>
#include <vector>

namespace tv4test {

struct ComponentScript {
  int connectStatus = 0;       // what Connect reports through its status
  long connectResult = 0;      // HRESULT of Connect
  long settingsResult = 0;     // HRESULT of ShowConnectionSettings
  long enablePhoneResult = 0;  // HRESULT of the options' slot 6
};

// Makes both components creatable (or only those asked for) until unregisterComponents.
void registerComponents(bool connection = true, bool options = true);
void unregisterComponents();
ComponentScript& componentScript();
std::vector<std::string>& connectionCalls();
std::vector<std::string>& optionsCalls();

}  // namespace tv4test
