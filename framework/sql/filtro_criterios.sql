/* The criteria rows of a filter, opened empty; the blanks of each literal fix the column's width. */
SELECT '  ' CONECTOR, '                              ' CAMPO, '               ' OPERADOR,
       '                                        ' VALOR1, '                                        ' VALOR2
  FROM DUAL
 WHERE 1 = 0
