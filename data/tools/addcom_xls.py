#!/usr/bin/python3
"""Writes the stored spreadsheets AddCom2011.xls, AddCom2012.xls and AddCom2013.xls: the
municipal surtax of every municipality that the shipped database knows, for one year.

The rows come from data/tables/Tabella_Comuni.csv and Tabella_Province.csv (derived by
ambrix-refgen from data/reference). The program keeps these documents in the legacy
binary spreadsheet format (compound file), which it extracts by its signature; Debian's
python3-xlwt writes that format. Run it at data-preparation time after the tables change,
and commit its output under data/templates/:

    sudo apt-get install --no-install-recommends python3-xlwt
    /usr/bin/python3 data/tools/addcom_xls.py

The build and the tests never run it.
"""
import csv
import os
import sys

import xlwt

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')


def read_csv(name):
    with open(os.path.join(DATA, 'tables', name), encoding='utf-8', newline='') as f:
        return list(csv.DictReader(line for line in f if not line.startswith('#')))


def number(text):
    return None if text is None or text == '' else float(text)


def columns(year):
    # The rates of a year are its balance columns; 2013 has only its advance columns.
    return ('' if year <= 2012 else 'a')


def euro(v):
    s = '{:,.2f}'.format(v)
    return s.replace(',', 'X').replace('.', ',').replace('X', '.')


def write_year(year, comuni, province):
    suffix = columns(year)
    title = xlwt.easyxf('font: bold on, height 280')
    bold = xlwt.easyxf('font: bold on')
    header = xlwt.easyxf('font: bold on; pattern: pattern solid, fore_colour pale_blue; '
                         'borders: bottom thin')
    note = xlwt.easyxf('font: italic on, colour grey50')
    rate_style = xlwt.easyxf(num_format_str='0.00##')
    money = xlwt.easyxf(num_format_str='#,##0.00')

    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Add. Com. %d' % year)
    known = sum(1 for c in comuni if number(c['Aliquota%d%s' % (year, suffix)]) is not None)
    ws.write(0, 0, "Addizionale comunale all'IRPEF %d" % year, title)
    ws.write(1, 0, 'Aliquote dei comuni come le conosce il programma (tabelle di riferimento).')
    ws.write(2, 0, 'Aliquota nota per %d comuni su %d. Per gli altri la colonna "Note" dice '
                   '"aliquota non nota": la tabella non ha dati, il che non significa aliquota '
                   'zero.' % (known, len(comuni)), bold)
    if year == 2013:
        ws.write(3, 0, "Per il 2013 le aliquote sono quelle dell'acconto trattenuto nell'anno.",
                 note)
    heads = ['Codice catastale', 'Comune', 'Provincia', 'Regione', 'Aliquota %',
             'Esenzione fino a (euro)', 'Più aliquote', 'Note']
    widths = [16, 34, 10, 22, 12, 22, 12, 40]
    for i, (h, w) in enumerate(zip(heads, widths)):
        ws.write(5, i, h, header)
        ws.col(i).width = w * 256
    for r, c in enumerate(comuni, start=6):
        rate = number(c['Aliquota%d%s' % (year, suffix)])
        ex_rate = number(c['EsenzioneAliquota%d%s' % (year, suffix)])
        ex_band = number(c['EsenzioneFascia%d%s' % (year, suffix)])
        ws.write(r, 0, c['ID_Comune'])
        ws.write(r, 1, c['Nome'])
        ws.write(r, 2, c['ID_Provincia'])
        ws.write(r, 3, province.get(c['ID_Provincia'], ''))
        notes = []
        if rate is None:
            notes.append('aliquota non nota')
        else:
            ws.write(r, 4, rate, rate_style)
        if ex_band is not None and ex_rate == 0 and ex_band > 0:
            # The band holds the first euro taxed: exempt up to a cent below it.
            ws.write(r, 5, round(ex_band - 0.01, 2), money)
        elif ex_band == 0 and ex_rate == 0:
            notes.append('nessuna esenzione')
        elif rate is not None:
            notes.append('esenzione non nota')
        if year >= 2012 and c.get('MultiAliquota') == '1':
            ws.write(r, 6, 'sì')
            notes.append("più aliquote per scaglioni: indicata quella dello scaglione più basso")
        if notes:
            ws.write(r, 7, '; '.join(notes))
    ws.set_panes_frozen(True)
    ws.set_horz_split_pos(6)
    out = os.path.join(DATA, 'templates', 'AddCom%d.xls' % year)
    wb.save(out)
    print('Scritto', out, '(%d comuni, %d con aliquota)' % (len(comuni), known))


def main():
    comuni = sorted(read_csv('Tabella_Comuni.csv'), key=lambda c: (c['Nome'], c['ID_Comune']))
    province = {p['ID_Provincia']: p['Regione'] for p in read_csv('Tabella_Province.csv')}
    for year in (2011, 2012, 2013):
        write_year(year, comuni, province)


if __name__ == '__main__':
    sys.exit(main())
