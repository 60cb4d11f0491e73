/* The company's authorization of contingency forms (FS-DA, device 01) of series 1 of the NF-e:
   company 1's "2009/000157", each other company's the next number by its code. */
INSERT INTO OBRIX_VEN.PARAMETROS_NFE_CONTINGENCIA (ID_PARAMETROS_NFE_CONTINGENCIA, CODIGO_EMPRESA,
                                                   COD_DISP, COD_MOD, SER, NUMERO_AUTORIZACAO)
VALUES (:e, :e, '01', '55', '1', 'Autorização FS-DA 2009/' || LPAD(TO_CHAR(156 + :e), 6, '0'))
