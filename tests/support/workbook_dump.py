# Prints what a workbook holds, one fact per tab-separated line, for the workbook tests:
#   title, sheet NAME, merge RANGE, freeze CELL, filter RANGE, print_titles ROWS, footer TEXT,
#   fit FIT_TO_PAGE WIDE TALL, title_font NAME SIZE, width COLUMN WIDTH, cell REF TYPE FORMAT VALUE (TYPE: s text, n number, d date).
import sys
import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
print("title\t%s" % (book.properties.title or ""))
for sheet in book.worksheets:
    print("sheet\t%s" % sheet.title)
    for merged in sorted(sheet.merged_cells.ranges, key=lambda r: (r.min_row, r.min_col)):
        print("merge\t%s" % merged.coord)
    print("freeze\t%s" % (sheet.freeze_panes or ""))
    print("filter\t%s" % (sheet.auto_filter.ref or ""))
    print("print_titles\t%s" % (sheet.print_title_rows or ""))
    print("footer\t%s" % (sheet.oddFooter.center.text or ""))
    fit = sheet.sheet_properties.pageSetUpPr
    # fitToWidth left out means one page wide; fitToHeight 0 means as many pages tall as needed.
    print("fit\t%s\t%s\t%s" % (fit is not None and fit.fitToPage, sheet.page_setup.fitToWidth or 1,
                                sheet.page_setup.fitToHeight))
    first = sheet["A1"]
    print("title_font\t%s\t%g" % (first.font.name, first.font.sz or 0))
    for letter, dimension in sorted(sheet.column_dimensions.items()):
        print("width\t%s\t%g" % (letter, round(dimension.width)))
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value.strftime("%Y-%m-%d %H:%M:%S") if cell.data_type == "d" else cell.value
            print("cell\t%s\t%s\t%s\t%s" % (cell.coordinate, cell.data_type, cell.number_format, value))
