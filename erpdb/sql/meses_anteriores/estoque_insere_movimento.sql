/* A stock movement of a material in a warehouse of the company: "E" an entry, "S" an exit, valued;
   ORIGEM "SI" the opening balance, "PR" a production lot, "RQ" a requisition served to an order,
   "FM" the month's balance carried out of the warehouse the day after the month. */
INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA, CODIGO_ALMOXARIFADO,
                                              CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR, ORIGEM)
SELECT NVL(MAX(C.ID_CONTA_CORRENTE_ESTOQUE), 0) + 1, :empresa, :almoxarifado, :material, :data, :operacao,
       :quantidade, :valor, :origem
  FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C
