#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "link/inspector_record_layout.h"
#include "records/measurement_sink.h"
#include "records/measurement_store.h"
#include "records/session_data.h"
#include "records/stored_measurement.h"

namespace quarin {

class InstrumentLink;
struct ReadOutOptions;

namespace db {
class Connection;
}

// An instrument customer as the read-out keeps it: the instrument's index
// and the data that goes into `Kundenin` and the measurements' copies.
struct DeviceCustomer {
    int index = 0;
    records::MeasurementCopies data;  // customer, installation, boiler, burner fields
};

// An instrument inspector as the read-out keeps it.
using DeviceInspector = InspectorRecord;

// Everything one read-out learns and keeps until the next one.
struct ReadOutState {
    records::SessionData session;
    std::vector<DeviceCustomer> customers;  // filled on demand, at most 4097
    std::vector<DeviceInspector> inspectors;
    int transferBatch = 0;
    int imported = 0;
};

// Normalised numbers, so the cache, `Kundenin` and `messung` agree.
QString NormaliseCustomerNumber(const QString& number, const ReadOutOptions& options);
QString NormaliseInstallationNumber(const QString& number, const ReadOutOptions& options);

enum class CustomerLoad {
    Available,    // in the cache
    Unavailable,  // index beyond the instrument's customers, or cache full
    LinkFailed,   // the link broke while the customer was read: nothing kept
};

// Makes instrument customer `index` available (reading it at first use and
// handing its `Kundenin` row to the sink); `*position` is its cache position.
CustomerLoad LoadDeviceCustomer(InstrumentLink& link, records::MeasurementSink& sink,
                                const ReadOutOptions& options, ReadOutState& state, int index,
                                int* position);

}  // namespace quarin
