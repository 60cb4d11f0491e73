/* The documents of the period the assessment counts that no register of the file can carry: of
   the establishment group, neither cancelled, denied nor unused, outgoing by issue date and
   incoming by the day it enters the books (OBRIX_FIS.DATA_ENTRADA_FISCAL), whose EFD register is none the file writes for
   their direction, or a fiscal-printer sale that belongs to no Z reduction of its terminal (no
   C405 can count it). One row per document. */
SELECT D.ID_NOTA_FISCAL
  FROM (SELECT V.ID_NOTA_FISCAL, V.REGISTRO_EFD
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND V.DATA_EMISSAO >= :data_inicial AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND (NVL(V.REGISTRO_EFD, ' ') NOT IN ('C100', 'C400', 'C500', 'C800', 'D100', 'D500')
                OR (V.REGISTRO_EFD = 'C400'
                    AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z Z
                                     WHERE Z.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL)))
        UNION
        SELECT V.ID_NOTA_FISCAL, V.REGISTRO_EFD
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) >= :data_inicial
           AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < TRUNC(:data_final) + 1
           AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND NVL(V.REGISTRO_EFD, ' ') NOT IN ('C100', 'C500', 'D100', 'D500')) D
 ORDER BY D.ID_NOTA_FISCAL
