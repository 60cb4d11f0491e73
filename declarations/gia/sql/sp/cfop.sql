/* GIA SP, record 10: the period's incoming and taxable outgoing documents of the
   companies in key list :CHAVE_EMPRESAS, per direction and CFOP key. Rows of CFOP
   1602, 5602 and 5927 are left out (0210: 5927 stays for a company in SP), and so is
   an item whose amounts add up to zero. 0210: an interstate row stays only for a
   partner state whose GIA code is not 9, 11 or 26 (a CT-e entry from SP excepted); the
   state plays no part in the other rows (imports, exports, internal operations). An
   interstate row whose state has no GIA code is refused before (estado_desconhecido). */
SELECT D.DIRECAO, D.CFOP_CHAVE,
       SUM(NVL(D.VALOR_CONTABIL, 0)) VALOR_CONTABIL,
       SUM(NVL(D.BASE_CALCULO_ICMS, 0)) BASE_CALCULO,
       SUM(NVL(D.VALOR_ICMS, 0)) IMPOSTO,
       SUM(NVL(D.VALOR_ICMS_ISENTAS, 0)) ISENTA,
       SUM(CASE WHEN :VERSAO_0210 = 1 AND D.DIRECAO = 'E'
                THEN NVL(D.VALOR_ICMS_OUTRAS_GIA, 0) - NVL(D.VALOR_IPI_OUTRAS_GIA, 0)
                ELSE NVL(D.VALOR_ICMS_OUTRAS, 0) END) OUTRAS,
       SUM(NVL(D.VALOR_ICMS_ST, 0)) IMP_RET_SUBSTITUTO_ST,
       SUM(CASE WHEN :VERSAO_0210 = 1 AND D.DIRECAO = 'E' THEN NVL(D.VALOR_ICMS_ST_SUBSTITUIDO, 0)
                ELSE 0 END) IMP_RET_SUBSTITUIDO,
       SUM(CASE WHEN :VERSAO_0210 = 0 THEN 0
                WHEN D.DIRECAO = 'S' THEN NVL(D.VLR_IPI_ITEM, 0)
                ELSE NVL(D.VALOR_IPI_OUTRAS_GIA, 0) END) OUTROS_IMPOSTOS
  FROM OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
 WHERE D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
   AND NVL(D.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND (D.DIRECAO = 'E' OR NVL(D.ISENTA_VALOR_CONTABIL, 0) <> 1)
   AND D.CFOP IS NOT NULL
   AND (D.CFOP_CHAVE NOT IN (1602, 5602, 5927)
        OR (:VERSAO_0210 = 1 AND D.UF_EMPRESA = 'SP' AND D.CFOP_CHAVE = 5927))
   AND NVL(D.VALOR_CONTABIL, 0) + NVL(D.BASE_CALCULO_ICMS, 0) + NVL(D.VALOR_ICMS, 0)
       + NVL(D.VALOR_ICMS_ISENTAS, 0) + NVL(D.VALOR_ICMS_OUTRAS, 0)
       + CASE WHEN D.DIRECAO = 'S' THEN NVL(D.VALOR_ICMS_ST, 0) ELSE 0 END <> 0
   AND (:VERSAO_0210 = 0
        OR NOT ((D.CFOP > 2000 AND D.CFOP < 3000) OR (D.CFOP > 6000 AND D.CFOP < 7000))
        OR TO_NUMBER(D.CODIGO_UF_GIA) NOT IN (9, 11, 26)
        OR (D.DIRECAO = 'E' AND TO_NUMBER(D.CODIGO_UF_GIA) = 26 AND UPPER(D.ESPECIE) = 'CTE'
            AND D.CFOP >= 6000 AND D.CFOP < 7000))
 GROUP BY D.DIRECAO, D.CFOP_CHAVE
 ORDER BY D.CFOP_CHAVE, D.DIRECAO
