#pragma once
/// The table-driven Read and Write that most records share: the record's bytes, then its fixed
/// fields decoded from or encoded into its data through its `Field` table.
#include "data/xls/ByteIo.h"
#include "data/xls/YExcel.h"

namespace YExcel {

template <class R, size_t N>
size_t Record::ReadFixed(const uint8_t* p, size_t avail, const xlsio::Field<R> (&table)[N]) {
    const size_t n = Record::Read(p, avail);
    if (n)
        xlsio::ReadFields(xlsio::FieldReader(m_data), static_cast<R&>(*this), table);
    return n;
}

template <class R, size_t N> size_t Record::WriteFixed(Bytes& out, const xlsio::Field<R> (&table)[N]) {
    PrepareData();
    xlsio::FieldWriter f(m_data);
    xlsio::WriteFields(f, static_cast<const R&>(*this), table);
    return Record::Write(out);
}

} // namespace YExcel
