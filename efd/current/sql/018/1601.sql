/* Q_Registro1601: the card receipts of the point-of-sale coupons of the establishment group's
   companies that declare 1601, per card operator and intermediary of the coupon's category (the
   entity of the intermediary's CNPJ); the period runs to the end of its last day. A coupon
   counts when authorised, or denied when it was not issued in normal mode. */
SELECT '1601' REG,
       TO_CHAR(X.OPERADORA) COD_PART_IP,
       NVL(TO_CHAR(X.INTERMEDIADOR), ' ') COD_PART_IT,
       REPLACE(TO_CHAR(SUM(X.VALOR), 'FM9999999999999990.00'), '.', ',') TOT_VS,
       '0,00' TOT_ISS,
       REPLACE(TO_CHAR(SUM(X.VALOR), 'FM9999999999999990.00'), '.', ',') TOT_OUTROS,
       X.OPERADORA,
       X.INTERMEDIADOR
  FROM (SELECT R.CARTAO_OPERADORA OPERADORA,
               (SELECT MIN(I.ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE I
                 WHERE OBRIX.SO_NUMERO(I.CPF_CNPJ) = OBRIX.SO_NUMERO(G.CNPJ_INTERMEDIADOR)) INTERMEDIADOR,
               NVL(R.VALOR, 0) VALOR
          FROM OBRIX_PDV.CUPOM C
          JOIN OBRIX_PDV.CUPOM_RECEBIMENTO R ON R.ID_CUPOM = C.ID_CUPOM
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA
          LEFT JOIN OBRIX_PDV.CATEGORIA_PEDIDO G ON G.ID_CATEGORIA_PEDIDO = C.ID_CATEGORIA_PEDIDO
         WHERE C.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
           AND NVL(E.GERAR_REGISTRO_1601, 0) = 1
           AND R.CARTAO_TARIFA IS NOT NULL
           AND R.CARTAO_OPERADORA IS NOT NULL
           AND C.DATA >= :data_inicial AND C.DATA < :data_final + 1
           AND (C.SITUACAO = 'A' OR (C.SITUACAO = 'D' AND NVL(C.TIPO_EMISSAO_NFCE, 1) <> 1))) X
 GROUP BY X.OPERADORA, X.INTERMEDIADOR
HAVING SUM(X.VALOR) > 0
 ORDER BY X.OPERADORA, X.INTERMEDIADOR
