/*
 * Fills the memory map's routing table with the DMA and GS handlers.
 */
#include "shell/zolv_devices.h"
#include "dma/dma.h"
#include "gs/gs.h"
#include "memory/device_routes.h"

void ZolvConnectDevices() {
    MipsDeviceRoutes = {DmaRegisterStored, DmaRegisterLoaded, GSwrite32, GSwrite64, GSread32, GSread64};
}
