// Connects the memory map's special areas to the devices behind them.
#pragma once

// Stores into the DMA register block reach the DMA controller, and the GS
// privileged registers the GS module. Done once at start-up, before anything
// touches guest memory.
void ZolvConnectDevices();
